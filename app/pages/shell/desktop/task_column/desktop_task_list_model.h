#pragma once

#include "app_export.h"
#include "core/tasks/task_line_item.h"
#include "design_system/keyed_list_model.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The desktop task column as one flat list for a ListView: in timeline mode each group's
// head followed by its rows (the done group folds away and starts folded); in to-do mode the
// open rows, then the head "已完成 N 项" and the done rows under it (folded at first, for as
// long as the model lives); under a list that has rows, the footer line with the hint. Every
// entry has a stable key ("head:overdue", "task:12", "done-head", "footer"), and a new list is applied entry by entry by key: entries that stay keep
// their delegates, changed ones report a data change, new ones are inserted and gone ones
// removed, consecutive ones together (KeyedRows); a list that differs in many places (a search
// typed or cleared) is applied as one removal and one insertion between the first and the last
// difference. Switching the mode replaces the whole list.
class LEDRA_APP_EXPORT DesktopTaskListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum class Kind { groupHead, task, doneHead, footer };
    enum Role {
        // "head", "task", "doneHead" or "footer".
        KindRole = Qt::UserRole + 1,
        KeyRole,
        // The TaskLineRow of a task entry.
        RowRole,
        TaskIdRole,
        // The timeline bucket's name of a head and of a task in timeline mode.
        BucketRole,
        TitleRole,
        CountRole,
        ExpandedRole,
        CollapsibleRole,
        FirstRole,
        // The last task before the next head (no divider under it).
        LastInGroupRole,
        TodoRole,
        // Multi-selected, and the task shown in the detail pane.
        SelectedRole,
        CurrentRole,
    };
    Q_ENUM(Role)

    explicit DesktopTaskListModel(QObject *parent = nullptr);

    // `changedIds`, when given, names every task whose row may differ from the groups shown
    // last (added, changed or gone; the rows of all other tasks are the same and in the same
    // order): the list is then brought up to date at those rows only, without a pass that
    // compares every entry.
    void showTimeline(const QList<TimelineGroupData> &groups,
                      const std::optional<QSet<qint64>> &changedIds = std::nullopt);
    // The same for the to-do list's rows (`changedIds` as above, against the rows shown last).
    void showTodo(const QList<TaskLineItem> &rows, const std::optional<QSet<qint64>> &changedIds = std::nullopt);
    void setSelection(const QList<qint64> &ids);
    void setCurrent(qint64 id);

    // Folds or unfolds the timeline's done group or the to-do list's done rows.
    Q_INVOKABLE void toggleDoneFold();
    bool doneFolded() const;

    int count() const { return m_entries.size(); }
    // The tables below are made from the listed rows on their first use after a change (a
    // tap, a menu), not on every key typed or write shown.
    // The ids of the listed rows in list order, folded rows included.
    const QList<qint64> &visibleOrder() const { return tables().order; }
    // The status of every listed row.
    const QHash<qint64, TaskStatus> &statuses() const { return tables().statuses; }
    // The status of the listed row `id`, `otherwise` when none is listed: read from its entry
    // when the row is shown, so a tap on a row does not make the tables.
    TaskStatus statusOf(qint64 id, TaskStatus otherwise) const;
    // The deadline of every listed row that is not done.
    QDateTime deadlineOf(qint64 id) const { return tables().deadlines.value(id); }
    // No row is listed (heads do not count).
    bool empty() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void listChanged();

private:
    struct Entry
    {
        Kind kind = Kind::task;
        // The entry's stable key as a number: a task's id, or a negative number for the
        // other kinds (keyText gives the text that QML sees).
        qint64 key = 0;
        // A head's bucket, and a task's in timeline mode.
        TimelineBucket bucket = TimelineBucket::later;
        // A task's row, shared with the list it was shown from.
        TaskLineItem row;
        QString title;
        int itemCount = 0;
        bool expanded = true;
        bool collapsible = false;
        bool first = false;
        bool lastInGroup = false;

        bool operator==(const Entry &) const = default;
        friend qint64 keyedListKey(const Entry &entry) { return entry.key; }
    };

    // A run of task rows as the list shows them, under a head or (the first run of the to-do
    // list) without one.
    struct Section
    {
        std::optional<Entry> head;
        // The rows shown: none under a folded head.
        QList<const TaskLineItem *> rows;
        // The last row is marked as the last of its group.
        bool marksLast = true;
    };

    // The listed rows' order, statuses and deadlines.
    struct RowTables
    {
        QList<qint64> order;
        QHash<qint64, TaskStatus> statuses;
        QHash<qint64, QDateTime> deadlines;
    };

    static QString keyText(const Entry &entry);
    const RowTables &tables() const;
    qsizetype rowsListed() const;
    static Entry taskEntry(const TaskLineItem &row, bool lastInGroup);
    void rebuild();
    QList<Entry> entries() const;
    QList<Entry> timelineEntries() const;
    QList<Entry> todoEntries() const;
    void apply(QList<Entry> wanted);
    void replaceAll(const QList<Entry> &wanted);
    Entry headOf(const TimelineGroupData &group, bool first) const;
    Entry todoDoneHead(int doneCount, bool first) const;
    QList<Section> sections() const;
    void showPatched(const std::optional<QSet<qint64>> &changedIds, bool switched);
    bool patchSections(const QList<Section> &sections, const QSet<qint64> &changed);

    bool m_todo = false;
    bool m_modeShown = false;
    QList<TimelineGroupData> m_groups;
    QList<TaskLineItem> m_todoRows;
    bool m_timelineDoneExpanded = false;
    bool m_todoDoneExpanded = false;
    KeyedRows<Entry> m_entries;
    // Made on first use after the rows change.
    mutable std::optional<RowTables> m_tables;
    QSet<qint64> m_selected;
    qint64 m_current = 0;
};
