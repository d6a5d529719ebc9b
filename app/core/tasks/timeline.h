#pragma once

#include "core/db/tasks_table.h"
#include "core/tasks/task_line_item.h"
#include "core/models/enums.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>

#include <optional>
#include <vector>

// The task list's two views over the same rows: the timeline, grouped by how urgent each
// task is, and the flat to-do list with the newest registrations first; plus the four counts
// of the active-tasks card. Pure: nothing here reads the database or the clock.

// The status filter of the task list; starts as `all`, never stored.
enum class TaskFilter { all, progress, overdue, done };

template<>
struct EnumValues<TaskFilter>
{
    static constexpr std::array all{TaskFilter::all, TaskFilter::progress, TaskFilter::overdue, TaskFilter::done};
};

QString nameOf(TaskFilter filter);
// The chip text: "全部", "进行中", "已超期", "办结".
QString labelOf(TaskFilter filter);
// `all` takes every task; each other filter the tasks whose status has its name.
bool taskFilterAccepts(TaskFilter filter, TaskStatus status);

// The counts of the active-tasks card, in the card's order.
struct TaskStats
{
    int inProgress = 0;
    // Open or overdue tasks whose deadline falls on today's date.
    int dueToday = 0;
    int overdue = 0;
    // Done tasks completed since Monday 00:00 of the current week.
    int doneThisWeek = 0;

    bool operator==(const TaskStats &) const = default;
};

// The bucket of a task at the given local time: done and overdue by status first, then
// overdue by a deadline day before today, today by a deadline today, else later.
TimelineBucket taskBucketOf(const Task &task, const QDateTime &now);

// The line items made by one of the builders below, kept by task id for its next build: a task
// whose row, bucket and marks are the same as last time gets the same item back without being
// formatted again, so that a write that changes one task formats one row. A new `now` starts
// afresh. Pass the same cache to the same builder only.
class TaskLineCache
{
public:
    template<class Make>
    TaskLineItem lineOf(const Task &task, TimelineBucket bucket, bool hasAttachments, bool isDemo, Make make);
    // Starts a build at `now`: rows not asked for again by its end are forgotten.
    void beginBuild(const QDateTime &now);

private:
    struct Kept
    {
        Task task;
        TimelineBucket bucket;
        bool hasAttachments;
        bool isDemo;
        TaskLineItem item;
    };
    QDateTime m_now;
    QHash<qint64, Kept> m_rows;
    QHash<qint64, Kept> m_previous;
};

template<class Make>
TaskLineItem TaskLineCache::lineOf(const Task &task, TimelineBucket bucket, bool hasAttachments, bool isDemo, Make make)
{
    const auto kept = m_previous.constFind(task.id());
    if (kept != m_previous.cend() && kept->bucket == bucket && kept->hasAttachments == hasAttachments
        && kept->isDemo == isDemo && kept->task == task) {
        m_rows.insert(task.id(), *kept);
        return kept->item;
    }
    TaskLineItem item = make();
    m_rows.insert(task.id(), {task, bucket, hasAttachments, isDemo, item});
    return item;
}

// The timeline: one group per non-empty bucket in the order overdue, today, later, done;
// rows keep the input order. The today group's title is "今天 · MM-dd 周X", the others' their
// bucket's label. `attachmentTaskIds` are the tasks with attachments, `demoTaskIds` the
// guest's demonstration tasks (none outside the guest mode).
QList<TimelineGroupData> buildTimelineGroups(const std::vector<Task> &tasks, const QDateTime &now,
                                             const QSet<qint64> &attachmentTaskIds,
                                             const std::optional<QSet<qint64>> &demoTaskIds,
                                             TaskLineCache *cache = nullptr);

// The timeline over `tasks` made from `previous`, the timeline over the tasks before a write,
// when only the tasks in `changed` differ from those (added, changed or gone) and the time and
// the marks are the same: the groups that no changed task leaves or enters are kept as they
// are (the same shared lists), the others keep the rows of their unchanged tasks and get the
// changed ones made anew. Equals buildTimelineGroups over `tasks`; nothing when `previous`
// does not fit `tasks` (then build it in full).
std::optional<QList<TimelineGroupData>> patchTimelineGroups(const QList<TimelineGroupData> &previous,
                                                            const std::vector<Task> &tasks, const QSet<qint64> &changed,
                                                            const QDateTime &now, const QSet<qint64> &attachmentTaskIds,
                                                            const std::optional<QSet<qint64>> &demoTaskIds);

// The registration time of each row of a to-do list, in the list's order: what orders the
// list, kept beside its rows so that a patch can place changed rows among the others without
// looking up every task.
using TodoRowTimes = QList<QDateTime>;

// The to-do list: every task, newest creation first (equal times: larger id first), each
// row's time text saying how long ago it was registered. `times`, when given, gets the rows'
// registration times.
QList<TaskLineItem> buildTodoItems(const std::vector<Task> &tasks, const QDateTime &now,
                                   const QSet<qint64> &attachmentTaskIds,
                                   const std::optional<QSet<qint64>> &demoTaskIds, TaskLineCache *cache = nullptr,
                                   TodoRowTimes *times = nullptr);

// The to-do list over `tasks` made from `previous` (with `previousTimes`, its rows'
// registration times), the to-do list over the tasks before a write, when only the tasks in
// `changed` differ from those (added, changed or gone) and the time and the marks are the
// same: the other rows are kept as they are, the changed ones are made anew and put in their
// places. Equals buildTodoItems over `tasks`, and `times` gets its rows' registration times;
// nothing when `previous` does not fit `tasks` (then build it in full).
std::optional<QList<TaskLineItem>> patchTodoItems(const QList<TaskLineItem> &previous,
                                                  const TodoRowTimes &previousTimes, const std::vector<Task> &tasks,
                                                  const QSet<qint64> &changed, const QDateTime &now,
                                                  const QSet<qint64> &attachmentTaskIds,
                                                  const std::optional<QSet<qint64>> &demoTaskIds, TodoRowTimes &times);

// The counts over all tasks outside the recycle bin.
TaskStats computeStats(const std::vector<Task> &tasks, const QDateTime &now);
