/*
 * Offers the checklist card's rows to QML as a flat list with one named role per value; the
 * entries live in KeyedRows, which is given each new set through setRows and identifies rows by
 * the key hashed from their id.
 */
#include "pages/tasks/detail/cards/task_detail_checklist_model.h"

#include <QHash>

qint64 keyedListKey(const ChecklistRowEntry &entry)
{
    // The seed is fixed, so equal ids give equal keys whatever the row's text or state.
    return qint64(qHash(entry.id, 0x5eed));
}

TaskDetailChecklistModel::TaskDetailChecklistModel(QObject *parent) : KeyedListModel(parent), m_rows(this) {}

int TaskDetailChecklistModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant TaskDetailChecklistModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ChecklistRowEntry &row = m_rows[index.row()];
    switch (role) {
    case IdRole:
        return row.id;
    case TextRole:
        return row.text;
    case DoneRole:
        return row.done;
    case OrdinalRole:
        return row.ordinal;
    case LinkedCountRole:
        return row.linkedCount;
    case FirstLinkedIdRole:
        // QML numbers are doubles, which hold whole numbers exactly up to 2^53.
        return double(row.firstLinkedId);
    case FirstLinkedIsImageRole:
        return row.firstLinkedIsImage;
    case ThumbUrlRole:
        return row.thumbUrl;
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskDetailChecklistModel::roleNames() const
{
    // Delegates bind to these names, so a change here needs the same change in the QML.
    return {{IdRole, "rowId"},
            {TextRole, "rowText"},
            {DoneRole, "done"},
            {OrdinalRole, "ordinal"},
            {LinkedCountRole, "linkedCount"},
            {FirstLinkedIdRole, "firstLinkedId"},
            {FirstLinkedIsImageRole, "firstLinkedIsImage"},
            {ThumbUrlRole, "thumbUrl"}};
}
