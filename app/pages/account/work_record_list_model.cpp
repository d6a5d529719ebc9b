/*
 * Presents a list of work records to QML, adding display texts and first/last flags computed on
 * request from the record and its row. Each change to the list is wrapped in the matching Qt model
 * notification, so views stay in step with m_records. Since the flags depend on position,
 * inserting, removing and moving also refresh them for the remaining rows.
 */
#include "pages/account/work_record_list_model.h"

int WorkRecordListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, meaning one of its rows, has no children.
    return parent.isValid() ? 0 : int(m_records.size());
}

// Marks both gaps for the editor: a start of "2019" without an end gives "2019 — 至今", an end of
// "2020" without a start gives "— — 2020".
QString WorkRecordListModel::editorPeriod(const WorkRecord &record)
{
    if (record.from.isEmpty() && record.to.isEmpty())
        return QStringLiteral("未填写时段");
    return (record.from.isEmpty() ? QStringLiteral("—") : record.from) + QStringLiteral(" — ")
           + (record.to.isEmpty() ? QStringLiteral("至今") : record.to);
}

// Unlike editorPeriod, a missing start leaves nothing before the dash, and two blanks give " —
// 至今".
QString WorkRecordListModel::period(const WorkRecord &record)
{
    return record.from + QStringLiteral(" — ") + (record.to.isEmpty() ? QStringLiteral("至今") : record.to);
}

QVariant WorkRecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size())
        return {};
    const WorkRecord &record = m_records.at(index.row());
    switch (role) {
    case FromRole:
        return record.from;
    case ToRole:
        return record.to;
    case OrgRole:
        return record.org;
    case TitleRole:
        return record.title;
    case EditorPeriodRole:
        return editorPeriod(record);
    case PeriodRole:
        return period(record);
    case OrgLineRole:
        return record.org.isEmpty() ? QStringLiteral("未填写单位") : record.org;
    case FirstRole:
        return index.row() == 0;
    case LastRole:
        return index.row() == m_records.size() - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> WorkRecordListModel::roleNames() const
{
    return {{FromRole, "from"},
            {ToRole, "to"},
            {OrgRole, "org"},
            {TitleRole, "title"},
            {EditorPeriodRole, "editorPeriod"},
            {PeriodRole, "period"},
            {OrgLineRole, "orgLine"},
            {FirstRole, "first"},
            {LastRole, "last"}};
}

void WorkRecordListModel::setRecords(const QList<WorkRecord> &records)
{
    beginResetModel();
    m_records = records;
    endResetModel();
    emit countChanged();
}

void WorkRecordListModel::insertRecord(int row, const WorkRecord &record)
{
    // Out-of-range rows are pulled to the nearest end, so -3 inserts at the top and a row past the
    // end appends.
    row = std::clamp(row, 0, count());
    beginInsertRows({}, row, row);
    m_records.insert(row, record);
    endInsertRows();
    refreshEnds();
    emit countChanged();
}

void WorkRecordListModel::replaceRecord(int row, const WorkRecord &record)
{
    if (row < 0 || row >= count() || m_records.at(row) == record)
        return;
    m_records[row] = record;
    // Names no roles, which means all of them, because the period and organisation texts derive
    // from the record too.
    emit dataChanged(index(row), index(row));
}

void WorkRecordListModel::removeRecord(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    m_records.removeAt(row);
    endRemoveRows();
    refreshEnds();
    emit countChanged();
}

void WorkRecordListModel::moveRecord(int from, int to)
{
    // Equal rows must stop here: Qt rejects a move onto itself, and endMoveRows may not follow a
    // rejected begin.
    if (from < 0 || to < 0 || from >= count() || to >= count() || from == to)
        return;
    // Qt names the destination as the row before which the moved row lands.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // QList takes the final position instead: moving row 0 to 2 in A, B, C announces destination 3
    // but passes 2 here, giving B, C, A.
    m_records.move(from, to);
    endMoveRows();
    refreshEnds();
}

// Call it after the end notification, when rows and count agree again. Naming the two roles spares
// views from re-reading the texts.
void WorkRecordListModel::refreshEnds()
{
    // A row that moved away from an end keeps a stale flag unless every row is told.
    if (!m_records.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {FirstRole, LastRole});
}
