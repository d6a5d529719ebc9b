#include "providers/task_list_filters.h"

#include "core/rules/work_categories.h"

QString nameOf(TaskListMode mode)
{
    return mode == TaskListMode::todo ? QStringLiteral("todo") : QStringLiteral("timeline");
}

TaskListMode taskListModeFromName(const std::optional<QString> &name)
{
    return name && *name == QStringLiteral("todo") ? TaskListMode::todo : TaskListMode::timeline;
}

bool passesStatusFilter(const Task &task, TaskFilter filter)
{
    return taskFilterAccepts(filter, task.status());
}

bool passesDepartmentFilter(const Task &task, const std::optional<QString> &department)
{
    return !department || normalizeDepartment(task.department()) == department;
}

bool passesCategoryFilter(const Task &task, const std::optional<QString> &category)
{
    return !category || task.category().trimmed() == *category;
}

namespace {

template<class Keep>
std::vector<Task> keepIf(const std::vector<Task> &tasks, Keep keep)
{
    std::vector<Task> kept;
    for (const Task &task : tasks) {
        if (keep(task))
            kept.push_back(task);
    }
    return kept;
}

template<class KeyOf>
NamedCounts countByName(const std::vector<Task> &kept, const QStringList &names, KeyOf keyOf)
{
    NamedCounts counts;
    counts.all = static_cast<int>(kept.size());
    for (const QString &name : names) {
        int n = 0;
        for (const Task &task : kept) {
            if (keyOf(task) == name)
                ++n;
        }
        counts.byName.append({name, n});
    }
    return counts;
}

}  // namespace

std::vector<Task> filterTasks(const std::vector<Task> &tasks, const TaskListFilters &filters)
{
    return keepIf(tasks, [&filters](const Task &task) {
        return passesStatusFilter(task, filters.status) && passesDepartmentFilter(task, filters.department)
               && passesCategoryFilter(task, filters.category);
    });
}

TaskFilterCounts taskFilterCounts(const std::vector<Task> &tasks, const TaskListFilters &filters)
{
    const std::vector<Task> kept = keepIf(tasks, [&filters](const Task &task) {
        return passesDepartmentFilter(task, filters.department) && passesCategoryFilter(task, filters.category);
    });
    TaskFilterCounts counts{};
    for (size_t i = 0; i < EnumValues<TaskFilter>::all.size(); ++i) {
        const TaskFilter filter = EnumValues<TaskFilter>::all[i];
        int n = 0;
        for (const Task &task : kept) {
            if (passesStatusFilter(task, filter))
                ++n;
        }
        counts[i] = {filter, n};
    }
    return counts;
}

NamedCounts departmentFilterCounts(const std::vector<Task> &tasks, const TaskListFilters &filters,
                                   const QStringList &departments)
{
    const std::vector<Task> kept = keepIf(tasks, [&filters](const Task &task) {
        return passesStatusFilter(task, filters.status) && passesCategoryFilter(task, filters.category);
    });
    return countByName(kept, departments,
                       [](const Task &task) { return normalizeDepartment(task.department()).value_or(QString()); });
}

NamedCounts categoryFilterCounts(const std::vector<Task> &tasks, const TaskListFilters &filters,
                                 const QStringList &categories)
{
    const std::vector<Task> kept = keepIf(tasks, [&filters](const Task &task) {
        return passesStatusFilter(task, filters.status) && passesDepartmentFilter(task, filters.department);
    });
    return countByName(kept, categories, [](const Task &task) { return task.category().trimmed(); });
}
