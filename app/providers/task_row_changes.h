#pragma once

#include "core/db/tasks_table.h"
#include "core/tasks/timeline.h"
#include "providers/provider_value.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// Which tasks a write changed, for the readers of the live task list that keep what they made
// from it (the timeline's rows, the task column's entries) and bring it up to date row by row
// instead of passing over every task again.

// The ids of the rows that differ between two lists of rows (each with an id), in either
// direction: rows added, rows gone and rows whose value changed. A row that only shifted
// because others came or went before it is not named. When the lists hold the same ids in the
// same order, no ids means equal lists.
template<class Rows>
QSet<qint64> changedRowIds(const Rows &before, const Rows &after)
{
    QSet<qint64> changed;
    const size_t common = std::min(before.size(), after.size());
    size_t at = 0;
    // The usual write changes rows in place: the ids line up and only values differ.
    for (; at < common && before[at].id() == after[at].id(); ++at) {
        if (!(before[at] == after[at]))
            changed.insert(after[at].id());
    }
    if (at == before.size() && at == after.size())
        return changed;
    // From the first row added, gone or moved on, the rest is matched by id.
    QHash<qint64, size_t> earlier;
    earlier.reserve(qsizetype(before.size() - at));
    for (size_t row = at; row < before.size(); ++row)
        earlier.insert(before[row].id(), row);
    for (size_t row = at; row < after.size(); ++row) {
        const auto found = earlier.constFind(after[row].id());
        if (found == earlier.cend()) {
            changed.insert(after[row].id());
            continue;
        }
        if (!(before[*found] == after[row]))
            changed.insert(after[row].id());
        earlier.erase(found);
    }
    for (auto gone = earlier.cbegin(); gone != earlier.cend(); ++gone)
        changed.insert(gone.key());
    return changed;
}

// Follows the live task list and tells a reader which tasks changed since the value it last
// read. A reader takes a mark when it reads the list and later asks what changed since that
// mark. The comparison of two values is made once, on the first question after a change, for
// all readers. One per task list, owned by it (`of`).
class TaskRowChanges : public QObject
{
public:
    // The one that follows this list, made on first use.
    static TaskRowChanges &of(StreamProvider<std::vector<Task>> &tasks)
    {
        static const QString name = QStringLiteral("taskRowChanges");
        for (QObject *child : tasks.children()) {
            if (child->objectName() == name) {
                if (auto *found = dynamic_cast<TaskRowChanges *>(child))
                    return *found;
            }
        }
        auto *made = new TaskRowChanges(tasks);
        made->setObjectName(name);
        return *made;
    }

    // The mark of the list's present value.
    quint64 mark()
    {
        catchUp();
        return m_revision;
    }

    // The ids of the tasks added, changed or gone since the value of `seen` (a mark), or
    // nothing when that is not known: the mark is from before the list's first value, or so
    // many changes came since that they were forgotten.
    std::optional<QSet<qint64>> since(quint64 seen)
    {
        catchUp();
        if (seen == m_revision)
            return QSet<qint64>();
        QSet<qint64> ids;
        for (auto step = m_steps.crbegin(); step != m_steps.crend(); ++step) {
            if (!step->rows)
                return std::nullopt;
            ids.unite(*step->rows);
            if (step->from == seen)
                return ids;
            if (step->from < seen)
                return std::nullopt;
        }
        return std::nullopt;
    }

private:
    explicit TaskRowChanges(StreamProvider<std::vector<Task>> &tasks) : QObject(&tasks), m_tasks(tasks) {}

    // One change between two marks: the rows it touched, nothing when unknown.
    struct Step
    {
        quint64 from = 0;
        std::optional<QSet<qint64>> rows;
    };
    static constexpr size_t kKeptSteps = 32;

    void catchUp()
    {
        const quint64 now = m_tasks.revision();
        if (now == m_revision)
            return;
        std::shared_ptr<const std::vector<Task>> value = m_tasks.shared();
        Step step{m_revision, std::nullopt};
        if (m_value && value)
            step.rows = m_value == value ? QSet<qint64>() : changedRowIds(*m_value, *value);
        m_steps.push_back(std::move(step));
        if (m_steps.size() > kKeptSteps)
            m_steps.pop_front();
        m_value = std::move(value);
        m_revision = now;
    }

    StreamProvider<std::vector<Task>> &m_tasks;
    // The value at m_revision, the provider's revision when last looked at.
    std::shared_ptr<const std::vector<Task>> m_value;
    quint64 m_revision = 0;
    std::deque<Step> m_steps;
};

// The revisions of some providers, to tell whether any of them changed since they were noted.
class ProviderRevisions
{
public:
    explicit ProviderRevisions(std::vector<ProviderNotifier *> providers) : m_providers(std::move(providers)) {}

    // Whether every provider is at the revision noted last (false before the first note).
    bool unchanged() const { return m_noted && m_revisions == revisions(); }
    void note()
    {
        m_revisions = revisions();
        m_noted = true;
    }
    void forget() { m_noted = false; }

private:
    std::vector<quint64> revisions() const
    {
        std::vector<quint64> out;
        out.reserve(m_providers.size());
        for (const ProviderNotifier *provider : m_providers)
            out.push_back(provider->revision());
        return out;
    }

    std::vector<ProviderNotifier *> m_providers;
    std::vector<quint64> m_revisions;
    bool m_noted = false;
};

// The timeline over `tasks` made from `previous`, the timeline over the tasks before a write,
// when only the tasks in `changed` differ from those (added, changed or gone) and the time and
// the marks are the same: the groups that no changed task leaves or enters are kept as they
// are (the same shared lists), the others keep the rows of their unchanged tasks and get the
// changed ones made anew. Equals buildTimelineGroups over `tasks`; nothing when `previous`
// does not fit `tasks` (then build it in full).
inline std::optional<QList<TimelineGroupData>>
patchTimelineGroups(const QList<TimelineGroupData> &previous, const std::vector<Task> &tasks,
                    const QSet<qint64> &changed, const QDateTime &now, const QSet<qint64> &attachmentTaskIds,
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
            if (changed.contains(row.id)) {
                touched[size_t(group->bucket)] = true;
                break;
            }
        }
    }
    // The rows of the changed tasks as they are now, and the groups they enter.
    QHash<qint64, TaskLineItem> made;
    std::array<QString, kBuckets> titles;
    for (const Task &task : tasks) {
        if (!changed.contains(task.id()))
            continue;
        const QList<TimelineGroupData> one =
            buildTimelineGroups(std::vector<Task>{task}, now, attachmentTaskIds, demoTaskIds);
        if (one.size() != 1 || one.front().items.size() != 1)
            return std::nullopt;
        touched[size_t(one.front().bucket)] = true;
        titles[size_t(one.front().bucket)] = one.front().title;
        made.insert(task.id(), one.front().items.front());
    }

    std::array<QList<TaskLineItem>, kBuckets> rows;
    std::array<qsizetype, kBuckets> next{};
    if (std::any_of(touched.begin(), touched.end(), [](bool t) { return t; })) {
        for (const Task &task : tasks) {
            const auto made_ = made.constFind(task.id());
            const TimelineBucket bucket = made_ != made.cend() ? made_->bucket : taskBucketOf(task, now);
            const size_t at = size_t(bucket);
            if (!touched[at])
                continue;
            if (made_ != made.cend()) {
                rows[at].append(*made_);
                continue;
            }
            // An unchanged task: its row is the next unchanged one of its group before.
            const TimelineGroupData *group = before[at];
            if (!group)
                return std::nullopt;
            qsizetype &cursor = next[at];
            while (cursor < group->items.size() && changed.contains(group->items[cursor].id))
                ++cursor;
            if (cursor >= group->items.size() || group->items[cursor].id != task.id())
                return std::nullopt;
            rows[at].append(group->items[cursor++]);
        }
        // Every unchanged row of a touched group must have been met again.
        for (size_t at = 0; at < kBuckets; ++at) {
            if (!touched[at] || !before[at])
                continue;
            for (qsizetype cursor = next[at]; cursor < before[at]->items.size(); ++cursor) {
                if (!changed.contains(before[at]->items[cursor].id))
                    return std::nullopt;
            }
        }
    }

    QList<TimelineGroupData> groups;
    for (TimelineBucket bucket : buckets) {
        const size_t at = size_t(bucket);
        if (!touched[at]) {
            if (before[at])
                groups.append(*before[at]);
            continue;
        }
        if (rows[at].isEmpty())
            continue;
        groups.append({bucket, rows[at], before[at] ? before[at]->title : titles[at]});
    }
    return groups;
}
