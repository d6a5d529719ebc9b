#include "pages/tasks/edit/task_edit_field_model.h"

qint64 keyedListKey(const TaskEditFieldEntry &entry)
{
    return qint64(qHash(entry.label));
}

TaskEditFieldModel::TaskEditFieldModel(QObject *parent) : KeyedListModel(parent) {}

void TaskEditFieldModel::setEntries(const QList<TaskEditFieldEntry> &entries)
{
    const int before = m_rows.size();
    m_rows.replace(entries);
    if (m_rows.size() != before)
        emit countChanged();
}

int TaskEditFieldModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant TaskEditFieldModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TaskEditFieldEntry &entry = m_rows[index.row()];
    switch (role) {
    case LabelRole:
        return entry.label;
    case HintRole:
        return entry.hint;
    case NumericRole:
        return entry.numeric;
    case ValueRole:
        return entry.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskEditFieldModel::roleNames() const
{
    return {{LabelRole, "label"}, {HintRole, "hint"}, {NumericRole, "numeric"}, {ValueRole, "value"}};
}
