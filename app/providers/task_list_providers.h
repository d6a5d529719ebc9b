#pragma once

#include "app_export.h"
#include "core/tasks/timeline.h"
#include "providers/provider_value.h"
#include "providers/task_list_filters.h"
#include "providers/task_list_notifiers.h"

#include <QList>

#include <memory>

class AccountProviders;
class ProviderFoundation;
class TaskProviders;

// The task list: its mode and filters as the clerk chose them, and the rows, the timeline and
// the filter counts that follow from them over the live tasks. Over the foundation's
// preferences and "now", the task providers and the guest's demo rows of the account.
class LEDRA_APP_EXPORT TaskListProviders
{
public:
    TaskListProviders(ProviderFoundation &foundation, TaskProviders &tasks, AccountProviders &account);
    ~TaskListProviders();
    TaskListProviders(const TaskListProviders &) = delete;
    TaskListProviders &operator=(const TaskListProviders &) = delete;

    TaskListModeNotifier *taskListModeProvider();
    TaskFilterNotifier *taskFilterProvider();
    DepartmentFilterNotifier *departmentFilterProvider();
    CategoryFilterNotifier *categoryFilterProvider();
    TodoDoneCollapsedNotifier *todoDoneCollapsedProvider();
    // The current filters as one value.
    TaskListFilters taskListFilters();
    ComputedProvider<QList<TaskLineItem>> &todoItemsProvider();
    ComputedProvider<QList<TimelineGroupData>> &timelineGroupsProvider();
    ComputedProvider<TaskFilterCounts> &taskFilterCountsProvider();
    ComputedProvider<NamedCounts> &departmentFilterCountsProvider();
    ComputedProvider<NamedCounts> &categoryFilterCountsProvider();

private:
    // A view of the filtered live tasks made by build (the to-do rows or the timeline).
    template<class T, class Build>
    ComputedProvider<T> &listView(std::unique_ptr<ComputedProvider<T>> &slot, Build build);

    ProviderFoundation &m_foundation;
    TaskProviders &m_tasks;
    AccountProviders &m_account;
    std::unique_ptr<TaskListModeNotifier> m_taskListMode;
    std::unique_ptr<TaskFilterNotifier> m_taskFilter;
    std::unique_ptr<DepartmentFilterNotifier> m_departmentFilter;
    std::unique_ptr<CategoryFilterNotifier> m_categoryFilter;
    std::unique_ptr<TodoDoneCollapsedNotifier> m_todoDoneCollapsed;
    std::unique_ptr<ComputedProvider<QList<TaskLineItem>>> m_todoItems;
    std::unique_ptr<ComputedProvider<QList<TimelineGroupData>>> m_timelineGroups;
    std::unique_ptr<ComputedProvider<TaskFilterCounts>> m_taskFilterCounts;
    std::unique_ptr<ComputedProvider<NamedCounts>> m_departmentFilterCounts;
    std::unique_ptr<ComputedProvider<NamedCounts>> m_categoryFilterCounts;
};
