/*
 * Serves a flat list of tasks to a view: setItems passes a new list to the keyed rows, and data
 * wraps the stored item in a fresh TaskLineRow at each request.
 */
#include "design_system/task_line_list_model.h"

#include "design_system/task_line_row.h"

TaskLineListModel::TaskLineListModel(QObject *parent) : KeyedListModel(parent) {}

void TaskLineListModel::setItems(const QList<TaskLineItem> &items)
{
    const int before = count();
    // The old count must be read before this call, so that countChanged is emitted only when the
    // size really differs.
    m_rows.replace(items);
    if (count() != before)
        emit countChanged();
}

int TaskLineListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant TaskLineListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TaskLineItem &item = m_rows[index.row()];
    switch (role) {
    case RowRole:
        return QVariant::fromValue(TaskLineRow(item));
    case IdRole:
        return item.id();
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskLineListModel::roleNames() const
{
    return {{RowRole, "row"}, {IdRole, "rowId"}};
}
