// The task list's state over a provider container on a temporary database: changes of its
// inputs are gathered into one reload per turn of the event loop, and only the shown mode's
// model is filled.
#include "pages/tasks/list/task_list_view_state.h"

#include "providers/container_fixture.h"

#include <QSignalSpy>

namespace {

class TaskListViewStateTest : public ContainerTest
{
protected:
    // Lets the watches deliver and the gathered reloads run.
    void settle()
    {
        ASSERT_TRUE(spinUntil([this] { return db.watchesIdle(); }));
        drainEvents();
    }

    static QVariantList ids(std::initializer_list<qint64> values)
    {
        QVariantList list;
        for (qint64 id : values)
            list.append(id);
        return list;
    }

    TaskListViewState state;
};

TEST_F(TaskListViewStateTest, changesMadeInOneTurnReachTheListInOneReload)
{
    const qint64 report = addTask(QStringLiteral("报送材料"), kNow.addDays(1));
    const qint64 meeting = addTask(QStringLiteral("会议纪要"), kNow.addDays(2), QStringLiteral("会议"));
    const qint64 check = addTask(QStringLiteral("汛期检查"), kNow.addDays(3));
    state.attach(*container);
    ASSERT_TRUE(spinUntil([this] { return state.timelineCount() == 3; }));
    settle();
    EXPECT_EQ(state.visibleIds(), ids({report, meeting, check}));
    EXPECT_EQ(state.timelineGroups()->groupCount(), 1) << "the shown timeline is filled";

    QSignalSpy reloads(&state, &TaskListViewState::changed);
    container->taskList().categoryFilterProvider()->set(QStringLiteral("会议"));
    container->taskList().taskFilterProvider()->setValue(TaskFilter::progress);
    container->taskList().departmentFilterProvider()->set(std::optional<QString>());
    state.setTodoDoneCollapsed(false);
    state.toggleMode();
    EXPECT_EQ(reloads.count(), 0) << "gathered until the turn is over";
    settle();
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_EQ(state.mode(), QStringLiteral("todo"));
    EXPECT_EQ(state.visibleIds(), ids({meeting}));
    EXPECT_EQ(state.todoCount(), 1);
    EXPECT_EQ(state.todoItems()->openCount(), 1) << "the todo list is filled once it is shown";

    // A write elsewhere in the database (here the department list, saved empty as it was)
    // wakes the container's watch of the departments, which finds them as they were: the list
    // is left alone. A second watch, woken after the container's, tells when that has happened.
    QObject probe;
    int departmentRuns = 0;
    const Subscription departments =
        db.taskDao().watchDepartments().listen(&probe, [&](const QStringList &) { ++departmentRuns; });
    ASSERT_TRUE(spinUntil([&] { return departmentRuns == 1; }));
    waitFor(db.taskDao().saveDepartments(QStringList()));
    ASSERT_TRUE(spinUntil([&] { return departmentRuns == 2; }));
    drainEvents();
    EXPECT_EQ(reloads.count(), 1);
}

TEST_F(TaskListViewStateTest, tasksArrivingOneAfterAnotherEachGiveOneReload)
{
    state.attach(*container);
    settle();
    QSignalSpy reloads(&state, &TaskListViewState::changed);
    for (int i = 1; i <= 3; ++i) {
        addTask(QStringLiteral("任务 %1").arg(i), kNow.addDays(i));
        ASSERT_TRUE(spinUntil([&] { return state.visibleIds().size() == i; }));
        drainEvents();
        EXPECT_EQ(reloads.count(), i);
    }
}

}  // namespace
