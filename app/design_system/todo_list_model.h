#pragma once

#include "core/tasks/task_line_item.h"
#include "design_system/task_line_list_model.h"

#include <QObject>

// The rows of the to-do list, split in their order into the open rows (status other than
// done; an overdue row is open) and the done rows that fold away under their header.
class TodoListModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TaskLineListModel *openRows READ openRows CONSTANT)
    Q_PROPERTY(TaskLineListModel *doneRows READ doneRows CONSTANT)

public:
    explicit TodoListModel(QObject *parent = nullptr);

    void setItems(const QList<TaskLineItem> &items);
    TaskLineListModel *openRows() { return &m_open; }
    TaskLineListModel *doneRows() { return &m_done; }

private:
    TaskLineListModel m_open;
    TaskLineListModel m_done;
};
