#include "providers/task_list_filters.h"

#include "support/task_rows.h"

#include <gtest/gtest.h>

namespace {

Task task(qint64 id, TaskStatus status, const QString &category, std::optional<QString> department = std::nullopt)
{
    TasksCompanion fields;
    fields.id = id;
    fields.status = status;
    fields.category = category;
    fields.department = department;
    return taskRow(fields);
}

std::vector<qint64> idsOf(const std::vector<Task> &tasks)
{
    std::vector<qint64> ids;
    for (const Task &t : tasks)
        ids.push_back(t.id());
    return ids;
}

// Office: a meeting in progress and a done document task; no department: an overdue
// meeting (its category with a leading blank) and a task of a category nobody offers.
std::vector<Task> sampleTasks()
{
    return {task(1, TaskStatus::progress, u8("会议"), u8("办公室 ")),
            task(2, TaskStatus::done, u8("公文"), u8("办公室")), task(3, TaskStatus::overdue, u8(" 会议")),
            task(4, TaskStatus::progress, u8("杂项"), u8("财务科"))};
}

}  // namespace

TEST(TaskListMode, OnlyTheExactTextTodoGivesTheTodoMode)
{
    EXPECT_EQ(taskListModeFromName(QStringLiteral("todo")), TaskListMode::todo);
    for (const std::optional<QString> &other :
         {std::optional<QString>(QStringLiteral("Todo")), std::optional<QString>(QStringLiteral("timeline ")),
          std::optional<QString>(), std::optional<QString>(QString())})
        EXPECT_EQ(taskListModeFromName(other), TaskListMode::timeline);
}

TEST(TaskListFilters, TheThreeFiltersNarrowTheListTogetherAndKeepItsOrder)
{
    const std::vector<Task> tasks = sampleTasks();
    struct Case
    {
        TaskListFilters filters;
        std::vector<qint64> expected;
    };
    const Case cases[] = {
        {{}, {1, 2, 3, 4}},
        {{TaskFilter::progress, {}, {}}, {1, 4}},
        {{TaskFilter::all, u8("办公室"), {}}, {1, 2}},
        {{TaskFilter::all, {}, u8("会议")}, {1, 3}},
        {{TaskFilter::progress, u8("办公室"), u8("会议")}, {1}},
        {{TaskFilter::done, {}, u8("会议")}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(idsOf(filterTasks(tasks, c.filters)), c.expected);
}

TEST(TaskListFilters, StatusCountsLeaveOutTheStatusFilterItself)
{
    const TaskFilterCounts counts = taskFilterCounts(sampleTasks(), {TaskFilter::done, u8("办公室"), {}});
    const TaskFilterCounts expected{
        {{TaskFilter::all, 2}, {TaskFilter::progress, 1}, {TaskFilter::overdue, 0}, {TaskFilter::done, 1}}};
    EXPECT_EQ(counts, expected);
}

TEST(TaskListFilters, DepartmentCountsApplyTheStatusFilterAndListEveryDepartment)
{
    const NamedCounts counts = departmentFilterCounts(sampleTasks(), {TaskFilter::done, u8("财务科"), {}},
                                                      {u8("办公室"), u8("财务科"), u8("人事科")});
    const NamedCounts expected{1, {{u8("办公室"), 1}, {u8("财务科"), 0}, {u8("人事科"), 0}}};
    EXPECT_EQ(counts, expected);
}

TEST(TaskListFilters, CategoryCountsCountTrimmedCategoriesAndUnofferedOnesOnlyUnderAll)
{
    const NamedCounts counts =
        categoryFilterCounts(sampleTasks(), {TaskFilter::all, {}, u8("公文")}, {u8("任务"), u8("会议"), u8("公文")});
    const NamedCounts expected{4, {{u8("任务"), 0}, {u8("会议"), 2}, {u8("公文"), 1}}};
    EXPECT_EQ(counts, expected);
}

TEST(TaskListFilters, WithoutTasksEveryCountIsZeroAndEveryNameIsListed)
{
    EXPECT_EQ(taskFilterCounts({}, {})[0].second, 0);
    const NamedCounts counts = categoryFilterCounts({}, {}, {u8("任务"), u8("会议")});
    const NamedCounts expected{0, {{u8("任务"), 0}, {u8("会议"), 0}}};
    EXPECT_EQ(counts, expected);
}
