#include "core/tasks/timeline.h"

#include "core/categories/category_colors.h"
#include "core/models/checklist_item.h"
#include "core/utils/date_utils.h"
#include "core/utils/shared_texts.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <utility>

namespace {

const QString kSeparator = QStringLiteral(" · ");

// The row texts that many tasks have alike (registration days, departments, categories,
// deadline texts), one string each for all the rows that this thread makes: 10,000 rows then
// hold a few hundred such strings instead of 40,000. A remark is the task's own and is not kept.
QString sharedRowText(const QString &text)
{
    thread_local SharedTexts texts;
    return texts.share(text);
}

// The meta lines that many rows have alike (one registration day, department and category,
// no remark), one list for all the rows that this thread makes with them: a list costs about
// as much as the rest of its row. Lists with a remark are the task's own and are not kept. Holds
// at most a few thousand lists; past that it starts afresh, as SharedTexts does.
QList<SubPart> sharedParts(QList<SubPart> parts)
{
    thread_local QHash<QString, QList<SubPart>> kept;
    QString key;
    for (const SubPart &part : parts)
        key += QString::number(part.text.size()) + QLatin1Char(':') + part.text;
    const auto found = kept.constFind(key);
    if (found != kept.cend() && *found == parts)
        return *found;
    if (kept.size() >= 4096)
        kept.clear();
    kept.insert(key, parts);
    return parts;
}

QList<SubPart> metaParts(const Task &task)
{
    const QString department = task.department().value_or(QString()).trimmed();
    const QString category = task.category().trimmed();
    const bool showsCategory = !category.isEmpty() && category != QStringLiteral("任务");
    QList<SubPart> parts;
    // Made at its final size: each row keeps its list for as long as it is shown.
    parts.reserve(1 + qsizetype(!department.isEmpty()) + qsizetype(!task.remark().isEmpty())
                  + qsizetype(showsCategory));
    parts.append({sharedRowText(QStringLiteral("登记 ") + fmtMd(task.createdAt())), false, std::nullopt});
    if (!department.isEmpty())
        parts.append({sharedRowText(kSeparator + department), false, std::nullopt});
    // The remark is shown as stored: a remark of blanks still gives a part.
    if (!task.remark().isEmpty())
        parts.append({kSeparator + task.remark(), false, std::nullopt});
    if (showsCategory)
        parts.append({sharedRowText(kSeparator + category), false, categoryColorOf(category)});
    return task.remark().isEmpty() ? sharedParts(std::move(parts)) : parts;
}

TaskLineItem toLineItem(const Task &task, TimelineBucket bucket, const QDateTime &now,
                        const QSet<qint64> &attachmentTaskIds, const std::optional<QSet<qint64>> &demoTaskIds,
                        const std::optional<QString> &whenOverride = std::nullopt)
{
    TaskLineFields item;
    item.id = task.id();
    item.title = task.name();
    item.when = sharedRowText(whenOverride ? *whenOverride : whenText(task.deadline(), now));
    item.bucket = bucket;
    item.time = task.status() == TaskStatus::done && task.completedAt() ? *task.completedAt() : task.deadline();
    item.parts = metaParts(task);
    item.status = task.status();

    const QList<ChecklistItem> checklist = ChecklistItem::listFromJson(task.checklist());
    if (const std::optional<ChecklistSummary> summary = ChecklistItem::summary(checklist)) {
        item.checklistSummary = sharedRowText(QStringLiteral("子任务 %1/%2").arg(summary->done).arg(summary->total));
        item.checklistAllDone = summary->done == summary->total;
        QStringList texts;
        for (const ChecklistItem &entry : checklist)
            texts << entry.text();
        item.checklistText = texts.join(QLatin1Char(' '));
    }

    item.hasAttachments = attachmentTaskIds.contains(task.id());
    item.isDemo = demoTaskIds && demoTaskIds->contains(task.id());
    return item;
}

QString groupTitle(TimelineBucket bucket, const QDateTime &now)
{
    if (bucket == TimelineBucket::today)
        return QStringLiteral("今天 · ") + fmtDate(now);
    return labelOf(bucket);
}

}  // namespace

QString nameOf(TaskFilter filter)
{
    switch (filter) {
    case TaskFilter::all:
        return QStringLiteral("all");
    case TaskFilter::progress:
        return QStringLiteral("progress");
    case TaskFilter::overdue:
        return QStringLiteral("overdue");
    case TaskFilter::done:
        return QStringLiteral("done");
    }
    return {};
}

QString labelOf(TaskFilter filter)
{
    switch (filter) {
    case TaskFilter::all:
        return QStringLiteral("全部");
    case TaskFilter::progress:
        return QStringLiteral("进行中");
    case TaskFilter::overdue:
        return QStringLiteral("已超期");
    case TaskFilter::done:
        return QStringLiteral("办结");
    }
    return {};
}

bool taskFilterAccepts(TaskFilter filter, TaskStatus status)
{
    return filter == TaskFilter::all || nameOf(filter) == nameOf(status);
}

TimelineBucket taskBucketOf(const Task &task, const QDateTime &now)
{
    if (task.status() == TaskStatus::done)
        return TimelineBucket::done;
    if (task.status() == TaskStatus::overdue || isBeforeToday(task.deadline(), now))
        return TimelineBucket::overdue;
    if (isSameDay(task.deadline(), now))
        return TimelineBucket::today;
    return TimelineBucket::later;
}

namespace {

// The row of one task, from the cache when it holds one for the same task.
template<class Make>
TaskLineItem cachedLine(TaskLineCache *cache, const Task &task, TimelineBucket bucket,
                        const QSet<qint64> &attachmentTaskIds, const std::optional<QSet<qint64>> &demoTaskIds,
                        Make make)
{
    if (!cache)
        return make();
    return cache->lineOf(task, bucket, attachmentTaskIds.contains(task.id()),
                         demoTaskIds && demoTaskIds->contains(task.id()), make);
}

}  // namespace

void TaskLineCache::beginBuild(const QDateTime &now)
{
    if (now != m_now) {
        m_now = now;
        m_rows.clear();
    }
    m_previous = std::exchange(m_rows, {});
    m_rows.reserve(m_previous.size());
}

QList<TimelineGroupData> buildTimelineGroups(const std::vector<Task> &tasks, const QDateTime &now,
                                             const QSet<qint64> &attachmentTaskIds,
                                             const std::optional<QSet<qint64>> &demoTaskIds, TaskLineCache *cache)
{
    if (cache)
        cache->beginBuild(now);
    constexpr auto buckets = EnumValues<TimelineBucket>::all;
    std::array<QList<TaskLineItem>, buckets.size()> rows;
    for (const Task &task : tasks) {
        const TimelineBucket bucket = taskBucketOf(task, now);
        rows[size_t(bucket)].append(cachedLine(cache, task, bucket, attachmentTaskIds, demoTaskIds, [&] {
            return toLineItem(task, bucket, now, attachmentTaskIds, demoTaskIds);
        }));
    }

    QList<TimelineGroupData> groups;
    for (TimelineBucket bucket : buckets) {
        if (!rows[size_t(bucket)].isEmpty())
            groups.append({bucket, rows[size_t(bucket)], groupTitle(bucket, now)});
    }
    return groups;
}

std::optional<QList<TimelineGroupData>> patchTimelineGroups(const QList<TimelineGroupData> &previous,
                                                            const std::vector<Task> &tasks, const QSet<qint64> &changed,
                                                            const QDateTime &now, const QSet<qint64> &attachmentTaskIds,
                                                            const std::optional<QSet<qint64>> &demoTaskIds)
{
    constexpr auto buckets = EnumValues<TimelineBucket>::all;
    constexpr size_t kBuckets = buckets.size();
    std::array<const TimelineGroupData *, kBuckets> before{};
    for (const TimelineGroupData &group : previous) {
        if (before[size_t(group.bucket)])
            return std::nullopt;
        before[size_t(group.bucket)] = &group;
    }
    // The groups that a changed task leaves.
    std::array<bool, kBuckets> touched{};
    for (const TimelineGroupData *group : before) {
        if (!group)
            continue;
        for (const TaskLineItem &row : group->items) {
            if (changed.contains(row.id())) {
                touched[size_t(group->bucket)] = true;
                break;
            }
        }
    }
    // Each group's next unchanged row before, which the next unchanged task of that group
    // must be.
    std::array<qsizetype, kBuckets> cursor{};
    const auto skipChanged = [&](size_t at) {
        const QList<TaskLineItem> &items = before[at]->items;
        while (cursor[at] < items.size() && changed.contains(items[cursor[at]].id()))
            ++cursor[at];
    };
    for (size_t at = 0; at < kBuckets; ++at) {
        if (before[at])
            skipChanged(at);
    }
    // One pass over the tasks in their order notes where each row goes: a changed task's row
    // is made anew (its bucket worked out), any other task's row is the next unchanged one of
    // the group it was in, so that no other task's bucket is worked out again. The rows are
    // put together only for the groups that change.
    constexpr qint32 kKeptRow = -1;
    std::vector<TaskLineItem> made;
    std::array<std::vector<qint32>, kBuckets> places;
    for (const Task &task : tasks) {
        const qint64 id = task.id();
        if (changed.contains(id)) {
            const TimelineBucket bucket = taskBucketOf(task, now);
            touched[size_t(bucket)] = true;
            places[size_t(bucket)].push_back(qint32(made.size()));
            made.push_back(toLineItem(task, bucket, now, attachmentTaskIds, demoTaskIds));
            continue;
        }
        size_t at = 0;
        while (at < kBuckets
               && !(before[at] && cursor[at] < before[at]->items.size() && before[at]->items[cursor[at]].id() == id))
            ++at;
        // An unchanged task that no group held next.
        if (at == kBuckets)
            return std::nullopt;
        places[at].push_back(kKeptRow);
        ++cursor[at];
        skipChanged(at);
    }
    // Every unchanged row must have been met again.
    for (size_t at = 0; at < kBuckets; ++at) {
        if (before[at] && cursor[at] < before[at]->items.size())
            return std::nullopt;
    }

    QList<TimelineGroupData> groups;
    for (TimelineBucket bucket : buckets) {
        const size_t at = size_t(bucket);
        if (!touched[at]) {
            if (before[at])
                groups.append(*before[at]);
            continue;
        }
        if (places[at].empty())
            continue;
        QList<TaskLineItem> rows;
        rows.reserve(qsizetype(places[at].size()));
        qsizetype kept = 0;
        for (const qint32 place : places[at]) {
            if (place != kKeptRow) {
                rows.append(std::move(made[size_t(place)]));
                continue;
            }
            const QList<TaskLineItem> &items = before[at]->items;
            while (changed.contains(items[kept].id()))
                ++kept;
            rows.append(items[kept++]);
        }
        groups.append({bucket, rows, before[at] ? before[at]->title : groupTitle(bucket, now)});
    }
    return groups;
}

namespace {

// The to-do list's order: newest registration first, equal times larger id first.
bool registeredLater(const Task *a, const Task *b)
{
    if (a->createdAt() != b->createdAt())
        return a->createdAt() > b->createdAt();
    return a->id() > b->id();
}

TaskLineItem todoLineOf(const Task &task, TimelineBucket bucket, const QDateTime &now,
                        const QSet<qint64> &attachmentTaskIds, const std::optional<QSet<qint64>> &demoTaskIds)
{
    return toLineItem(task, bucket, now, attachmentTaskIds, demoTaskIds, relTimeText(task.createdAt(), now));
}

}  // namespace

QList<TaskLineItem> buildTodoItems(const std::vector<Task> &tasks, const QDateTime &now,
                                   const QSet<qint64> &attachmentTaskIds,
                                   const std::optional<QSet<qint64>> &demoTaskIds, TaskLineCache *cache,
                                   TodoRowTimes *times)
{
    if (cache)
        cache->beginBuild(now);
    std::vector<const Task *> newestFirst;
    newestFirst.reserve(tasks.size());
    for (const Task &task : tasks)
        newestFirst.push_back(&task);
    std::stable_sort(newestFirst.begin(), newestFirst.end(), registeredLater);

    QList<TaskLineItem> items;
    items.reserve(qsizetype(newestFirst.size()));
    if (times) {
        times->clear();
        times->reserve(qsizetype(newestFirst.size()));
    }
    for (const Task *task : newestFirst) {
        const TimelineBucket bucket = taskBucketOf(*task, now);
        items.append(cachedLine(cache, *task, bucket, attachmentTaskIds, demoTaskIds,
                                [&] { return todoLineOf(*task, bucket, now, attachmentTaskIds, demoTaskIds); }));
        if (times)
            times->append(task->createdAt());
    }
    return items;
}

std::optional<QList<TaskLineItem>> patchTodoItems(const QList<TaskLineItem> &previous,
                                                  const TodoRowTimes &previousTimes, const std::vector<Task> &tasks,
                                                  const QSet<qint64> &changed, const QDateTime &now,
                                                  const QSet<qint64> &attachmentTaskIds,
                                                  const std::optional<QSet<qint64>> &demoTaskIds, TodoRowTimes &times)
{
    if (previousTimes.size() != previous.size())
        return std::nullopt;
    // The changed tasks as they are now, in the list's order.
    std::vector<const Task *> fresh;
    fresh.reserve(size_t(changed.size()));
    for (const Task &task : tasks) {
        if (changed.contains(task.id()))
            fresh.push_back(&task);
    }
    std::sort(fresh.begin(), fresh.end(), registeredLater);
    // Whether a changed task goes before the unchanged row registered at `time`.
    const auto goesBefore = [](const Task *task, const QDateTime &time, qint64 id) {
        if (task->createdAt() != time)
            return task->createdAt() > time;
        return task->id() > id;
    };

    QList<TaskLineItem> items;
    items.reserve(qsizetype(tasks.size()));
    times.clear();
    times.reserve(qsizetype(tasks.size()));
    const auto addFresh = [&](const Task *task) {
        items.append(todoLineOf(*task, taskBucketOf(*task, now), now, attachmentTaskIds, demoTaskIds));
        times.append(task->createdAt());
    };
    auto next = fresh.begin();
    for (qsizetype row = 0; row < previous.size(); ++row) {
        const TaskLineItem &item = previous[row];
        if (changed.contains(item.id()))
            continue;
        // An unchanged row keeps its place among the others; the changed rows go in between.
        while (next != fresh.end() && goesBefore(*next, previousTimes[row], item.id()))
            addFresh(*next++);
        items.append(item);
        times.append(previousTimes[row]);
    }
    while (next != fresh.end())
        addFresh(*next++);
    // The rows before did not hold every unchanged task once.
    if (items.size() != qsizetype(tasks.size()))
        return std::nullopt;
    return items;
}

TaskStats computeStats(const std::vector<Task> &tasks, const QDateTime &now)
{
    const QDateTime weekStart = mondayOfWeek(now);
    TaskStats stats;
    for (const Task &task : tasks) {
        switch (task.status()) {
        case TaskStatus::progress:
        case TaskStatus::overdue:
            ++(task.status() == TaskStatus::progress ? stats.inProgress : stats.overdue);
            if (isSameDay(task.deadline(), now))
                ++stats.dueToday;
            break;
        case TaskStatus::done:
            if (task.completedAt() && *task.completedAt() >= weekStart)
                ++stats.doneThisWeek;
            break;
        }
    }
    return stats;
}
