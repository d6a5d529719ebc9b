/*
 * Exposes the stage entries to QML as a flat list model. A new list goes to the keyed rows, which
 * match entries by a key made from the stage id, and data() then serves the fields by role.
 */
#include "pages/tasks/detail/task_detail_stage_model.h"

#include <QHash>

qint64 keyedListKey(const TaskDetailStageEntry &entry)
{
    // The name takes no part in the key, so a renamed stage keeps its row. Qt seeds qHash per
    // process, so the key must not be stored.
    return qint64(qHash(entry.stageId));
}

TaskDetailStageModel::TaskDetailStageModel(QObject *parent) : KeyedListModel(parent) {}

void TaskDetailStageModel::setEntries(const QList<TaskDetailStageEntry> &entries)
{
    const int before = m_rows.size();
    m_rows.replace(entries);
    if (m_rows.size() != before)
        emit countChanged();
}

int TaskDetailStageModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant TaskDetailStageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TaskDetailStageEntry &entry = m_rows[index.row()];
    switch (role) {
    case StageIdRole:
        return entry.stageId;
    case NameRole:
        return entry.name;
    case IndexRole:
        return entry.index;
    case PercentRole:
        return entry.percent;
    case FocusedRole:
        return entry.focused;
    case PillTextRole:
        return entry.pillText;
    case PillToneRole:
        return entry.pillTone;
    case CountsLineRole:
        return entry.countsLine;
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskDetailStageModel::roleNames() const
{
    // The index role is called stageIndex because QML delegates already have an index of their
    // own.
    return {{StageIdRole, "stageId"},   {NameRole, "name"},
            {IndexRole, "stageIndex"},  {PercentRole, "percent"},
            {FocusedRole, "focused"},   {PillTextRole, "pillText"},
            {PillToneRole, "pillTone"}, {CountsLineRole, "countsLine"}};
}
