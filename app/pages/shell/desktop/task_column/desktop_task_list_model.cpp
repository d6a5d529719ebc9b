#include "pages/shell/desktop/task_column/desktop_task_list_model.h"

#include "design_system/task_line_row.h"

namespace {

// The keys of the entries that are not tasks (task ids are positive).
constexpr qint64 kFooterKey = -1;
constexpr qint64 kDoneHeadKey = -2;
qint64 groupHeadKey(TimelineBucket bucket)
{
    return -10 - qint64(bucket);
}

// Beyond this many rows moved in one update, the whole list is replaced instead: a move
// searches the rest of the list, and only a wholesale change moves many rows.
constexpr int kMaxMoves = 64;

// Beyond this many separate runs of rows going and coming in one update, the rows between the
// first and the last difference are replaced in one removal and one insertion.
constexpr int kMaxRuns = 64;

}  // namespace

DesktopTaskListModel::DesktopTaskListModel(QObject *parent) : KeyedListModel(parent), m_entries(this, kMaxMoves) {}

void DesktopTaskListModel::showTimeline(const QList<TimelineGroupData> &groups,
                                        const std::optional<QSet<qint64>> &changedIds)
{
    const bool switched = !m_modeShown || m_todo;
    m_todo = false;
    m_modeShown = true;
    m_groups = groups;
    m_todoRows.clear();
    showPatched(changedIds, switched);
}

void DesktopTaskListModel::showTodo(const QList<TaskLineItem> &rows, const std::optional<QSet<qint64>> &changedIds)
{
    const bool switched = !m_modeShown || !m_todo;
    m_todo = true;
    m_modeShown = true;
    m_todoRows = rows;
    m_groups.clear();
    showPatched(changedIds, switched);
}

// Shows the rows of the mode now held: after a switch of mode the list is replaced, with the
// changed ids it is patched at their rows, else compared entry by entry.
void DesktopTaskListModel::showPatched(const std::optional<QSet<qint64>> &changedIds, bool switched)
{
    m_tables.reset();
    const int before = count();
    if (switched) {
        replaceAll(entries());
    } else if (!changedIds) {
        apply(entries());
    } else {
        if (!patchSections(sections(), *changedIds))
            apply(entries());
        if (count() != before)
            emit countChanged();
    }
    emit listChanged();
}

qsizetype DesktopTaskListModel::rowsListed() const
{
    if (m_todo)
        return m_todoRows.size();
    qsizetype rows = 0;
    for (const TimelineGroupData &group : m_groups)
        rows += group.items.size();
    return rows;
}

bool DesktopTaskListModel::empty() const
{
    return rowsListed() == 0;
}

const DesktopTaskListModel::RowTables &DesktopTaskListModel::tables() const
{
    if (m_tables)
        return *m_tables;
    RowTables &tables = m_tables.emplace();
    tables.order.reserve(rowsListed());
    const auto note = [&tables](const QList<TaskLineItem> &rows) {
        for (const TaskLineItem &row : rows) {
            tables.order.append(row.id());
            tables.statuses.insert(row.id(), row.status());
            if (row.status() != TaskStatus::done)
                tables.deadlines.insert(row.id(), row.time());
        }
    };
    if (m_todo) {
        note(m_todoRows);
    } else {
        for (const TimelineGroupData &group : m_groups)
            note(group.items);
    }
    return tables;
}

TaskStatus DesktopTaskListModel::statusOf(qint64 id, TaskStatus otherwise) const
{
    if (!m_tables) {
        for (int at = 0; at < count(); ++at) {
            const Entry &entry = m_entries[at];
            if (entry.kind == Kind::task && entry.key == id)
                return entry.row.status();
        }
    }
    // Not shown (under a folded head), or the tables are at hand.
    return tables().statuses.value(id, otherwise);
}

DesktopTaskListModel::Entry DesktopTaskListModel::headOf(const TimelineGroupData &group, bool first) const
{
    const bool doneGroup = group.bucket == TimelineBucket::done;
    Entry head;
    head.kind = Kind::groupHead;
    head.key = groupHeadKey(group.bucket);
    head.bucket = group.bucket;
    head.title = group.title;
    head.itemCount = int(group.items.size());
    head.collapsible = doneGroup;
    head.expanded = !doneGroup || m_timelineDoneExpanded;
    head.first = first;
    return head;
}

DesktopTaskListModel::Entry DesktopTaskListModel::todoDoneHead(int doneCount, bool first) const
{
    Entry head;
    head.kind = Kind::doneHead;
    head.key = kDoneHeadKey;
    head.itemCount = doneCount;
    head.title = QStringLiteral("已完成 ") + QString::number(doneCount) + QStringLiteral(" 项");
    head.collapsible = true;
    head.expanded = m_todoDoneExpanded;
    head.first = first;
    return head;
}

DesktopTaskListModel::Entry DesktopTaskListModel::taskEntry(const TaskLineItem &row, bool lastInGroup)
{
    return {Kind::task, row.id(), row.bucket(), row, {}, 0, true, false, false, lastInGroup};
}

// The list as runs of rows: in timeline mode one per group under its head; in to-do mode the
// open rows without a head, then the done rows under theirs.
QList<DesktopTaskListModel::Section> DesktopTaskListModel::sections() const
{
    QList<Section> list;
    if (m_todo) {
        Section open;
        Section done;
        for (const TaskLineItem &row : m_todoRows)
            (row.status() == TaskStatus::done ? done : open).rows.append(&row);
        open.marksLast = done.rows.isEmpty();
        const bool first = open.rows.isEmpty();
        list.append(std::move(open));
        if (!done.rows.isEmpty()) {
            done.head = todoDoneHead(int(done.rows.size()), first);
            if (!m_todoDoneExpanded)
                done.rows.clear();
            list.append(std::move(done));
        }
        return list;
    }
    for (const TimelineGroupData &group : m_groups) {
        Section section;
        section.head = headOf(group, list.isEmpty());
        if (section.head->expanded) {
            section.rows.reserve(group.items.size());
            for (const TaskLineItem &row : group.items)
                section.rows.append(&row);
        }
        list.append(std::move(section));
    }
    return list;
}

// Brings the entries shown from the rows shown last to `sections`, where only the rows of
// `changed` differ: section by section, the rows of changed tasks are taken out, put in or
// updated, the heads and the last-row marks follow, and the other rows are passed over by
// their ids alone. False when the entries do not fit that (the caller then compares all).
bool DesktopTaskListModel::patchSections(const QList<Section> &sections, const QSet<qint64> &changed)
{
    const auto isTask = [this](int at) { return at < count() && m_entries[at].kind == Kind::task; };
    const auto isHead = [this](int at) {
        return at < count() && (m_entries[at].kind == Kind::groupHead || m_entries[at].kind == Kind::doneHead);
    };
    const auto removeRows = [this](int first, int last) { m_entries.removeRows(first, last); };
    const auto insertAt = [this](int at, const Entry &entry) { m_entries.insertRow(at, entry); };
    const auto update = [this](int at, const Entry &entry) {
        if (!(m_entries[at] == entry))
            m_entries.setRow(at, entry);
    };
    // A head of a run that is gone, with its rows.
    const auto removeSectionAt = [&](int at) {
        int end = at + 1;
        while (isTask(end))
            ++end;
        removeRows(at, end - 1);
    };
    QSet<qint64> headKeys;
    for (const Section &section : sections) {
        if (section.head)
            headKeys.insert(section.head->key);
    }

    int row = 0;
    for (const Section &section : sections) {
        if (section.head) {
            const Entry &head = *section.head;
            while (isHead(row) && m_entries[row].key != head.key && !headKeys.contains(m_entries[row].key))
                removeSectionAt(row);
            if (isHead(row) && m_entries[row].key == head.key)
                update(row, head);
            else
                insertAt(row, head);
            ++row;
            if (!head.expanded) {
                if (isTask(row))
                    return false;
                continue;
            }
        }
        for (qsizetype i = 0; i < section.rows.size(); ++i) {
            const TaskLineItem &item = *section.rows[i];
            const bool last = section.marksLast && i + 1 == section.rows.size();
            // Rows of changed tasks that are not this one left this place.
            while (isTask(row) && m_entries[row].key != item.id() && changed.contains(m_entries[row].key))
                removeRows(row, row);
            const bool itemChanged = changed.contains(item.id());
            if (isTask(row) && m_entries[row].key == item.id()) {
                if (itemChanged) {
                    update(row, taskEntry(item, last));
                } else if (m_entries[row].lastInGroup != last) {
                    Entry marked = m_entries[row];
                    marked.lastInGroup = last;
                    m_entries.setRow(row, marked, {LastInGroupRole});
                }
            } else if (itemChanged) {
                insertAt(row, taskEntry(item, last));
            } else {
                return false;
            }
            ++row;
        }
        // What is left of the run's rows are changed tasks that left it.
        while (isTask(row)) {
            if (!changed.contains(m_entries[row].key))
                return false;
            removeRows(row, row);
        }
    }
    while (isHead(row))
        removeSectionAt(row);
    const bool listed = !empty();
    const bool hasFooter = row < count() && m_entries[row].kind == Kind::footer;
    if (hasFooter && !listed) {
        removeRows(row, row);
    } else if (!hasFooter && listed) {
        Entry footer;
        footer.kind = Kind::footer;
        footer.key = kFooterKey;
        insertAt(row, footer);
    }
    if (listed)
        ++row;
    return row == count();
}

QList<DesktopTaskListModel::Entry> DesktopTaskListModel::timelineEntries() const
{
    QList<Entry> entries;
    entries.reserve(rowsListed() + m_groups.size() + 1);
    for (const TimelineGroupData &group : m_groups) {
        const Entry head = headOf(group, entries.isEmpty());
        entries.append(head);
        if (!head.expanded)
            continue;
        for (const TaskLineItem &row : group.items)
            entries.append(taskEntry(row, false));
        if (!group.items.isEmpty())
            entries.last().lastInGroup = true;
    }
    return entries;
}

QList<DesktopTaskListModel::Entry> DesktopTaskListModel::todoEntries() const
{
    QList<Entry> entries;
    QList<const TaskLineItem *> done;
    for (const TaskLineItem &row : m_todoRows) {
        if (row.status() == TaskStatus::done)
            done.append(&row);
        else
            entries.append(taskEntry(row, false));
    }
    if (!entries.isEmpty() && done.isEmpty())
        entries.last().lastInGroup = true;
    if (done.isEmpty())
        return entries;
    entries.append(todoDoneHead(int(done.size()), entries.isEmpty()));
    if (m_todoDoneExpanded) {
        for (const TaskLineItem *row : done)
            entries.append(taskEntry(*row, false));
        entries.last().lastInGroup = true;
    }
    return entries;
}

QList<DesktopTaskListModel::Entry> DesktopTaskListModel::entries() const
{
    QList<Entry> list = m_todo ? todoEntries() : timelineEntries();
    if (!empty()) {
        Entry footer;
        footer.kind = Kind::footer;
        footer.key = kFooterKey;
        list.append(footer);
    }
    return list;
}

QString DesktopTaskListModel::keyText(const Entry &entry)
{
    switch (entry.kind) {
    case Kind::groupHead:
        return QStringLiteral("head:") + nameOf(entry.bucket);
    case Kind::doneHead:
        return QStringLiteral("done-head");
    case Kind::footer:
        return QStringLiteral("footer");
    case Kind::task:
        break;
    }
    return QStringLiteral("task:") + QString::number(entry.key);
}

void DesktopTaskListModel::rebuild()
{
    apply(entries());
}

void DesktopTaskListModel::toggleDoneFold()
{
    if (m_todo)
        m_todoDoneExpanded = !m_todoDoneExpanded;
    else
        m_timelineDoneExpanded = !m_timelineDoneExpanded;
    rebuild();
}

bool DesktopTaskListModel::doneFolded() const
{
    return m_todo ? !m_todoDoneExpanded : !m_timelineDoneExpanded;
}

void DesktopTaskListModel::replaceAll(const QList<Entry> &wanted)
{
    m_entries.reset(wanted);
    emit countChanged();
}

void DesktopTaskListModel::apply(QList<Entry> wanted)
{
    const int before = count();
    if (!m_entries.replaceScattered(wanted, kMaxRuns))
        m_entries.replace(wanted);
    if (count() != before)
        emit countChanged();
}

void DesktopTaskListModel::setSelection(const QList<qint64> &ids)
{
    const QSet<qint64> next(ids.cbegin(), ids.cend());
    if (next == m_selected)
        return;
    const QSet<qint64> before = std::exchange(m_selected, next);
    for (int row = 0; row < count(); ++row) {
        const Entry &entry = m_entries[row];
        if (entry.kind == Kind::task && before.contains(entry.row.id()) != next.contains(entry.row.id()))
            emit dataChanged(index(row), index(row), {SelectedRole});
    }
}

void DesktopTaskListModel::setCurrent(qint64 id)
{
    if (id == m_current)
        return;
    const qint64 before = std::exchange(m_current, id);
    for (int row = 0; row < count(); ++row) {
        const Entry &entry = m_entries[row];
        if (entry.kind == Kind::task && (entry.row.id() == before || entry.row.id() == id))
            emit dataChanged(index(row), index(row), {CurrentRole});
    }
}

int DesktopTaskListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant DesktopTaskListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = m_entries[index.row()];
    switch (role) {
    case KindRole:
        switch (entry.kind) {
        case Kind::groupHead:
            return QStringLiteral("head");
        case Kind::doneHead:
            return QStringLiteral("doneHead");
        case Kind::footer:
            return QStringLiteral("footer");
        case Kind::task:
            return QStringLiteral("task");
        }
        return {};
    case KeyRole:
        return keyText(entry);
    case RowRole:
        return QVariant::fromValue(TaskLineRow(entry.row));
    case TaskIdRole:
        return entry.kind == Kind::task ? double(entry.row.id()) : 0.0;
    case BucketRole:
        return nameOf(entry.bucket);
    case TitleRole:
        return entry.title;
    case CountRole:
        return entry.itemCount;
    case ExpandedRole:
        return entry.expanded;
    case CollapsibleRole:
        return entry.collapsible;
    case FirstRole:
        return entry.first;
    case LastInGroupRole:
        return entry.lastInGroup;
    case TodoRole:
        return m_todo;
    case SelectedRole:
        return entry.kind == Kind::task && m_selected.contains(entry.row.id());
    case CurrentRole:
        return entry.kind == Kind::task && entry.row.id() == m_current;
    default:
        return {};
    }
}

QHash<int, QByteArray> DesktopTaskListModel::roleNames() const
{
    return {{KindRole, "kind"},
            {KeyRole, "entryKey"},
            {RowRole, "row"},
            {TaskIdRole, "taskId"},
            {BucketRole, "bucket"},
            {TitleRole, "title"},
            {CountRole, "itemCount"},
            {ExpandedRole, "expanded"},
            {CollapsibleRole, "collapsible"},
            {FirstRole, "first"},
            {LastInGroupRole, "lastInGroup"},
            {TodoRole, "todo"},
            {SelectedRole, "selected"},
            {CurrentRole, "current"}};
}
