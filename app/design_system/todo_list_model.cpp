#include "design_system/todo_list_model.h"

TodoListModel::TodoListModel(QObject *parent) : QObject(parent) {}

void TodoListModel::setItems(const QList<TaskLineItem> &items)
{
    QList<TaskLineItem> open;
    QList<TaskLineItem> done;
    for (const TaskLineItem &item : items)
        (item.status == TaskStatus::done ? done : open).append(item);
    m_open.setItems(open);
    m_done.setItems(done);
}
