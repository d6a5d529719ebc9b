#include "design_system/task_line_list_model.h"

#include "design_system/task_line_row.h"

#include <QSet>

TaskLineListModel::TaskLineListModel(QObject *parent) : QAbstractListModel(parent) {}

void TaskLineListModel::setItems(const QList<TaskLineItem> &items)
{
    const int before = count();
    QSet<qint64> wanted;
    for (const TaskLineItem &item : items)
        wanted.insert(item.id);
    for (int row = count() - 1; row >= 0; --row) {
        if (!wanted.contains(m_items[row].id)) {
            beginRemoveRows({}, row, row);
            m_items.removeAt(row);
            endRemoveRows();
        }
    }

    // Rows 0..row-1 already equal the wanted ones at each step.
    for (int row = 0; row < items.size(); ++row) {
        const TaskLineItem &item = items[row];
        if (row < count() && m_items[row].id == item.id) {
            updateRow(row, item);
            continue;
        }
        int from = -1;
        for (int later = row + 1; later < count(); ++later) {
            if (m_items[later].id == item.id) {
                from = later;
                break;
            }
        }
        if (from >= 0) {
            beginMoveRows({}, from, from, {}, row);
            m_items.move(from, row);
            endMoveRows();
            updateRow(row, item);
        } else {
            beginInsertRows({}, row, row);
            m_items.insert(row, item);
            endInsertRows();
        }
    }
    // Left over only when the new rows repeat an id.
    if (count() > items.size()) {
        beginRemoveRows({}, int(items.size()), count() - 1);
        m_items.resize(items.size());
        endRemoveRows();
    }
    if (count() != before)
        emit countChanged();
}

void TaskLineListModel::updateRow(int row, const TaskLineItem &item)
{
    if (m_items[row] == item)
        return;
    m_items[row] = item;
    emit dataChanged(index(row), index(row));
}

int TaskLineListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TaskLineListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TaskLineItem &item = m_items[index.row()];
    switch (role) {
    case RowRole: return QVariant::fromValue(TaskLineRow(item));
    case IdRole: return item.id;
    default: return {};
    }
}

QHash<int, QByteArray> TaskLineListModel::roleNames() const
{
    return {{RowRole, "row"}, {IdRole, "rowId"}};
}
