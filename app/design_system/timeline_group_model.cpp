/*
 * Turns groups of tasks into one flat run of lines, with each group's head ahead of its rows.
 * setGroups and toggleExpanded change the stored groups or flags and then call rebuild, which
 * makes the complete list anew and hands it to m_lines; rowCount and data read from there. The
 * flags are kept apart from the groups and matched to them by position, so both lists must have
 * the same length before rebuild runs.
 */
#include "design_system/timeline_group_model.h"

#include "design_system/task_line_row.h"

namespace {

bool collapsible(const TimelineGroupData &group)
{
    return group.bucket == TimelineBucket::done;
}

}  // namespace

TimelineGroupModel::TimelineGroupModel(QObject *parent) : KeyedListModel(parent) {}

void TimelineGroupModel::setGroups(const QList<TimelineGroupData> &groups)
{
    const qsizetype seen = m_expanded.size();
    // Flags of remaining positions are untouched, and those past a shorter list are cut off. Going
    // from two groups to one and back to two therefore gives position 1 its starting value again.
    m_expanded.resize(groups.size());
    for (qsizetype group = seen; group < groups.size(); ++group)
        m_expanded[group] = !collapsible(groups[group]);
    m_groups = groups;
    rebuild();
}

bool TimelineGroupModel::expanded(int group) const
{
    if (group < 0 || group >= groupCount())
        return false;
    // The stored flag counts only for a group that can fold: a group of another bucket landing on
    // a position that holds false still shows its rows.
    return m_expanded[group] || !collapsible(m_groups[group]);
}

void TimelineGroupModel::toggleExpanded(int group)
{
    if (group < 0 || group >= groupCount() || !collapsible(m_groups[group]))
        return;
    m_expanded[group] = !m_expanded[group];
    rebuild();
}

void TimelineGroupModel::rebuild()
{
    qsizetype total = 0;
    // Rows of folded groups are counted too, so this is an upper bound for the reserve, not the
    // final number of lines.
    for (const TimelineGroupData &group : std::as_const(m_groups))
        total += 1 + group.items.size();
    QList<TimelineLine> lines;
    lines.reserve(total);
    for (int group = 0; group < groupCount(); ++group) {
        const TimelineGroupData &data = m_groups[group];
        const bool open = expanded(group);
        const bool today = data.bucket == TimelineBucket::today;
        const int linesInGroup = today ? 1 + (open ? int(data.items.size()) : 0) : 0;

        TimelineLine head;
        head.head = true;
        head.bucket = data.bucket;
        head.group = group;
        head.title = data.title;
        head.itemCount = int(data.items.size());
        head.expanded = open;
        head.collapsible = collapsible(data);
        head.first = group == 0;
        head.linesInGroup = linesInGroup;
        lines.append(head);
        if (!open)
            continue;
        for (int row = 0; row < data.items.size(); ++row) {
            TimelineLine line;
            line.bucket = data.bucket;
            line.item = data.items[row];
            line.lastInGroup = row == data.items.size() - 1;
            line.lineInGroup = today ? 1 + row : 0;
            line.linesInGroup = linesInGroup;
            lines.append(line);
        }
    }
    // Read before the replacement because count() comes from m_lines itself. Folding a group
    // without rows leaves it equal, so no signal is sent.
    const int before = count();
    m_lines.replace(lines);
    if (count() != before)
        emit countChanged();
}

int TimelineGroupModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TimelineGroupModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TimelineLine &line = m_lines[index.row()];
    switch (role) {
    case IsHeadRole:
        return line.head;
    case BucketRole:
        return nameOf(line.bucket);
    case GroupRole:
        return line.group;
    case TitleRole:
        return line.title;
    case CountRole:
        return line.itemCount;
    case ExpandedRole:
        return line.expanded;
    case CollapsibleRole:
        return line.collapsible;
    case FirstRole:
        return line.first;
    case RowRole:
        return QVariant::fromValue(TaskLineRow(line.item));
    case IdRole:
        // QML numbers are doubles, which hold whole numbers exactly up to 2 to the power 53.
        return double(line.item.id());
    case LastInGroupRole:
        return line.lastInGroup;
    case LineInGroupRole:
        return line.lineInGroup;
    case LinesInGroupRole:
        return line.linesInGroup;
    default:
        return {};
    }
}

QHash<int, QByteArray> TimelineGroupModel::roleNames() const
{
    return {{IsHeadRole, "isHead"},
            {BucketRole, "bucket"},
            {GroupRole, "group"},
            {TitleRole, "title"},
            {CountRole, "itemCount"},
            {ExpandedRole, "expanded"},
            {CollapsibleRole, "collapsible"},
            {FirstRole, "isFirst"},
            {RowRole, "row"},
            {IdRole, "rowId"},
            {LastInGroupRole, "lastInGroup"},
            {LineInGroupRole, "lineInGroup"},
            {LinesInGroupRole, "linesInGroup"}};
}
