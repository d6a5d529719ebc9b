#include "providers/task_list_providers.h"

#include "core/utils/shared_release.h"
#include "providers/account_providers.h"
#include "providers/provider_foundation.h"
#include "providers/provider_slots.h"
#include "providers/task_providers.h"
#include "providers/task_row_changes.h"

#include <type_traits>

namespace {

// Past this many tasks changed at once the timeline and the to-do list are built again in full.
constexpr qsizetype kMaxPatchedTasks = 256;

}  // namespace

TaskListProviders::TaskListProviders(ProviderFoundation &foundation, TaskProviders &tasks, AccountProviders &account)
    : m_foundation(foundation), m_tasks(tasks), m_account(account)
{
}

TaskListProviders::~TaskListProviders() = default;

TaskListModeNotifier *TaskListProviders::taskListModeProvider()
{
    if (!m_taskListMode)
        m_taskListMode = std::make_unique<TaskListModeNotifier>(m_foundation.prefsProvider());
    return m_taskListMode.get();
}

TaskFilterNotifier *TaskListProviders::taskFilterProvider()
{
    return plainSlot(m_taskFilter);
}

DepartmentFilterNotifier *TaskListProviders::departmentFilterProvider()
{
    return plainSlot(m_departmentFilter);
}

CategoryFilterNotifier *TaskListProviders::categoryFilterProvider()
{
    if (!m_categoryFilter)
        m_categoryFilter = std::make_unique<CategoryFilterNotifier>(m_foundation.prefsProvider());
    return m_categoryFilter.get();
}

TodoDoneCollapsedNotifier *TaskListProviders::todoDoneCollapsedProvider()
{
    if (!m_todoDoneCollapsed)
        m_todoDoneCollapsed = std::make_unique<TodoDoneCollapsedNotifier>(m_foundation.prefsProvider());
    return m_todoDoneCollapsed.get();
}

TaskListFilters TaskListProviders::taskListFilters()
{
    return {taskFilterProvider()->value(), departmentFilterProvider()->value(), categoryFilterProvider()->value()};
}

template<class T, class Build>
ComputedProvider<T> &TaskListProviders::listView(std::unique_ptr<ComputedProvider<T>> &slot, Build build)
{
    if (slot)
        return *slot;
    StreamProvider<std::vector<Task>> &tasks = m_tasks.tasksProvider();
    ComputedProvider<QSet<qint64>> &withAttachments = m_tasks.taskAttachmentIdsProvider();
    ComputedProvider<QSet<qint64>> &demo = m_account.guestDemoTaskIdsProvider();
    // The rows of the tasks that did not change since the last build are reused.
    auto cache = std::make_shared<TaskLineCache>();
    // The timeline or the to-do list over all tasks is patched from the last one when only
    // tasks changed since (and not too many): the rows no changed task touches stay as they were.
    // The to-do list keeps its rows' registration times beside them, to place changed rows by.
    constexpr bool isTodo = std::is_same_v<T, QList<TaskLineItem>>;
    // The list before the last one is kept until the next write, when its readers have moved
    // on to a newer one: then its rows are let go off the UI thread.
    struct Last
    {
        ProviderRevisions others;
        quint64 tasksMark = 0;
        std::optional<T> value;
        TodoRowTimes todoTimes;
        T superseded;
    };
    auto last = std::make_shared<Last>(
        Last{ProviderRevisions({taskFilterProvider(), departmentFilterProvider(), categoryFilterProvider(),
                                &withAttachments, &demo, &m_foundation.nowNotifier()}),
             0,
             std::nullopt,
             {},
             {}});
    TaskRowChanges &changes = TaskRowChanges::of(tasks);
    return computedSlot<T>(
        slot,
        [this, &tasks, &withAttachments, &demo, &changes, build, cache, last] {
            releaseListOffThisThread(last->superseded);
            const TaskListFilters filters = taskListFilters();
            const std::vector<Task> &all = tasks.valueOrEmpty();
            const auto buildOver = [&](const std::vector<Task> &shown, TodoRowTimes *times = nullptr) {
                const std::optional<QSet<qint64>> demoIds(demo.value());
                if constexpr (isTodo)
                    return build(shown, m_foundation.nowProvider(), withAttachments.value(), demoIds, cache.get(),
                                 times);
                else
                    return build(shown, m_foundation.nowProvider(), withAttachments.value(), demoIds, cache.get());
            };
            if (!filters.showsEverything()) {
                if (last->value)
                    last->superseded = std::move(*last->value);
                last->value.reset();
                return buildOver(filterTasks(all, filters));
            }
            // Without a filter the list is built over the stream's own value, not a copy.
            const std::optional<QSet<qint64>> changed =
                last->value && last->others.unchanged() ? changes.since(last->tasksMark) : std::nullopt;
            std::optional<T> next;
            if (changed && changed->size() <= kMaxPatchedTasks) {
                const std::optional<QSet<qint64>> demoIds(demo.value());
                if constexpr (isTodo) {
                    TodoRowTimes times;
                    next = patchTodoItems(*last->value, last->todoTimes, all, *changed, m_foundation.nowProvider(),
                                          withAttachments.value(), demoIds, times);
                    if (next)
                        last->todoTimes = std::move(times);
                } else {
                    next = patchTimelineGroups(*last->value, all, *changed, m_foundation.nowProvider(),
                                               withAttachments.value(), demoIds);
                }
            }
            if (!next)
                next = buildOver(all, &last->todoTimes);
            last->others.note();
            last->tasksMark = changes.mark();
            if (last->value)
                last->superseded = std::move(*last->value);
            last->value = next;
            return std::move(*next);
        },
        {&tasks, taskFilterProvider(), departmentFilterProvider(), categoryFilterProvider(), &withAttachments, &demo,
         &m_foundation.nowNotifier()});
}

ComputedProvider<QList<TaskLineItem>> &TaskListProviders::todoItemsProvider()
{
    return listView(m_todoItems, &buildTodoItems);
}

ComputedProvider<QList<TimelineGroupData>> &TaskListProviders::timelineGroupsProvider()
{
    return listView(m_timelineGroups, &buildTimelineGroups);
}

ComputedProvider<TaskFilterCounts> &TaskListProviders::taskFilterCountsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = m_tasks.tasksProvider();
    return computedSlot<TaskFilterCounts>(
        m_taskFilterCounts, [this, &tasks] { return taskFilterCounts(tasks.valueOrEmpty(), taskListFilters()); },
        {&tasks, departmentFilterProvider(), categoryFilterProvider()});
}

ComputedProvider<NamedCounts> &TaskListProviders::departmentFilterCountsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = m_tasks.tasksProvider();
    StreamProvider<QStringList> &departments = m_tasks.departmentsProvider();
    return computedSlot<NamedCounts>(m_departmentFilterCounts,
                                     [this, &tasks, &departments] {
                                         return departmentFilterCounts(tasks.valueOrEmpty(), taskListFilters(),
                                                                       departments.valueOrEmpty());
                                     },
                                     {&tasks, taskFilterProvider(), categoryFilterProvider(), &departments});
}

ComputedProvider<NamedCounts> &TaskListProviders::categoryFilterCountsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = m_tasks.tasksProvider();
    ComputedProvider<QStringList> &categories = m_tasks.categoryOptionsProvider();
    return computedSlot<NamedCounts>(m_categoryFilterCounts,
                                     [this, &tasks, &categories] {
                                         return categoryFilterCounts(tasks.valueOrEmpty(), taskListFilters(),
                                                                     categories.value());
                                     },
                                     {&tasks, taskFilterProvider(), departmentFilterProvider(), &categories});
}
