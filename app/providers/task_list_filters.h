#pragma once

#include "app_export.h"
#include "core/db/tasks_table.h"
#include "core/tasks/timeline.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

// The task list's modes, filters and counts as pure rules: which tasks a combination of the
// three filters shows, and how many each choice of one filter would show with the other two
// kept. The notifiers that hold the choices live in task_list_notifiers.h.

// How the task list draws its rows; stored by name under "task_list_mode".
enum class TaskListMode { timeline, todo };

LEDRA_APP_EXPORT QString nameOf(TaskListMode mode);
// Exactly "todo" gives todo; anything else, or nothing, gives timeline.
LEDRA_APP_EXPORT TaskListMode taskListModeFromName(const std::optional<QString> &name);

// The three filters of the task list. An unset department or category means all.
struct TaskListFilters
{
    TaskFilter status = TaskFilter::all;
    // Trimmed and not blank when set.
    std::optional<QString> department;
    // Trimmed and not blank when set.
    std::optional<QString> category;

    // True when every task passes.
    bool showsEverything() const { return status == TaskFilter::all && !department && !category; }
};

LEDRA_APP_EXPORT bool passesStatusFilter(const Task &task, TaskFilter filter);
// Tasks without a department never pass a set filter.
LEDRA_APP_EXPORT bool passesDepartmentFilter(const Task &task, const std::optional<QString> &department);
LEDRA_APP_EXPORT bool passesCategoryFilter(const Task &task, const std::optional<QString> &category);

// The tasks that pass all three filters, in the given order.
LEDRA_APP_EXPORT std::vector<Task> filterTasks(const std::vector<Task> &tasks, const TaskListFilters &filters);

// A count per status filter, in the order all, progress, overdue, done; the status filter
// itself is not applied.
using TaskFilterCounts = std::array<std::pair<TaskFilter, int>, 4>;
LEDRA_APP_EXPORT TaskFilterCounts taskFilterCounts(const std::vector<Task> &tasks, const TaskListFilters &filters);

// The count for "all" and one count per listed name, in the list's order (0 for a name no
// task has). Tasks whose name is not listed count only under "all".
struct NamedCounts
{
    int all = 0;
    QList<std::pair<QString, int>> byName;

    bool operator==(const NamedCounts &) const = default;
};

// The department filter itself is not applied.
LEDRA_APP_EXPORT NamedCounts departmentFilterCounts(const std::vector<Task> &tasks, const TaskListFilters &filters,
                                                    const QStringList &departments);
// The category filter itself is not applied.
LEDRA_APP_EXPORT NamedCounts categoryFilterCounts(const std::vector<Task> &tasks, const TaskListFilters &filters,
                                                  const QStringList &categories);
