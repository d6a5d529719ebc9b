#pragma once

#include "core/tasks/task_line_item.h"
#include "design_system/keyed_list_model.h"

// One line of the timeline view: the head of a group, or one of its task rows.
struct TimelineLine
{
    bool head = false;
    TimelineBucket bucket = TimelineBucket::later;
    // Heads only: the group's place among the groups, its title, how many rows it has (shown
    // or folded), whether its rows show, whether it can fold, and whether it comes first.
    int group = 0;
    QString title;
    int itemCount = 0;
    bool expanded = true;
    bool collapsible = false;
    bool first = false;
    // Rows only.
    TaskLineItem item;
    bool lastInGroup = false;
    // Lines of today's group only (0 elsewhere, so that other groups' lines never change
    // with their neighbours): this line's place among its group's lines and their number,
    // for the glowing line beside that group.
    int lineInGroup = 0;
    int linesInGroup = 0;

    bool operator==(const TimelineLine &) const = default;
};

// Heads by their bucket, rows by their task id.
inline qint64 keyedListKey(const TimelineLine &line)
{
    return line.head ? -1 - qint64(line.bucket) : line.item.id();
}

// The timeline as one flat list for a ListView: each group's head followed by its rows while
// the group is expanded, updated in place (see KeyedRows): new data, a completed task
// or a folded group change only the lines concerned. A group's expanded flag belongs to its
// position: new groups keep the flag of the position they land in (an opened done group
// stays open across updates), and a position seen for the first time starts expanded except
// for the done group.
class TimelineGroupModel : public KeyedListModel
{
    Q_OBJECT
    // The number of lines, heads and rows.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IsHeadRole = Qt::UserRole + 1,
        BucketRole,
        GroupRole,
        TitleRole,
        CountRole,
        ExpandedRole,
        CollapsibleRole,
        FirstRole,
        // The TaskLineRow of a row (an empty one for a head).
        RowRole,
        IdRole,
        LastInGroupRole,
        LineInGroupRole,
        LinesInGroupRole,
    };
    Q_ENUM(Role)

    explicit TimelineGroupModel(QObject *parent = nullptr);

    void setGroups(const QList<TimelineGroupData> &groups);
    int count() const { return m_lines.size(); }
    const QList<TimelineLine> &lines() const { return m_lines.entries(); }
    int groupCount() const { return int(m_groups.size()); }
    bool expanded(int group) const;

    // Flips a collapsible group's expanded flag; other groups always show their rows.
    Q_INVOKABLE void toggleExpanded(int group);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void rebuild();

    KeyedRows<TimelineLine> m_lines{this};
    QList<TimelineGroupData> m_groups;
    // By position.
    QList<bool> m_expanded;
};
