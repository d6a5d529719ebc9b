#include "providers/task_list_filters.h"

#include "core/rules/work_categories.h"

#include <QHash>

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

// "All" and one count per listed name, over the tasks that pass keep; each task's name is
// worked out once.
template<class Keep, class KeyOf>
NamedCounts countByName(const std::vector<Task> &tasks, const QStringList &names, Keep keep, KeyOf keyOf)
{
    NamedCounts counts;
    QHash<QString, int> perName;
    for (const Task &task : tasks) {
        if (!keep(task))
            continue;
        ++counts.all;
        ++perName[keyOf(task)];
    }
    for (const QString &name : names)
        counts.byName.append({name, perName.value(name)});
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
    TaskFilterCounts counts{};
    for (size_t i = 0; i < EnumValues<TaskFilter>::all.size(); ++i)
        counts[i] = {EnumValues<TaskFilter>::all[i], 0};
    for (const Task &task : tasks) {
        if (!passesDepartmentFilter(task, filters.department) || !passesCategoryFilter(task, filters.category))
            continue;
        for (auto &[filter, n] : counts) {
            if (passesStatusFilter(task, filter))
                ++n;
        }
    }
    return counts;
}

NamedCounts departmentFilterCounts(const std::vector<Task> &tasks, const TaskListFilters &filters,
                                   const QStringList &departments)
{
    return countByName(
        tasks, departments,
        [&filters](const Task &task) {
            return passesStatusFilter(task, filters.status) && passesCategoryFilter(task, filters.category);
        },
        [](const Task &task) { return normalizeDepartment(task.department()).value_or(QString()); });
}

NamedCounts categoryFilterCounts(const std::vector<Task> &tasks, const TaskListFilters &filters,
                                 const QStringList &categories)
{
    return countByName(
        tasks, categories,
        [&filters](const Task &task) {
            return passesStatusFilter(task, filters.status) && passesDepartmentFilter(task, filters.department);
        },
        [](const Task &task) { return task.category().trimmed(); });
}
