#include "pages/shell/desktop_mid_column_state.h"

#include "core/db/task_dao.h"
#include "pages/shell/desktop_shell_state.h"
#include "pages/shell/desktop_state.h"
#include "providers/container_fixture.h"
#include "support/qt_printers.h"

#include <QSignalSpy>

namespace {

QList<qint64> ids(const QVariantList &values)
{
    QList<qint64> out;
    for (const QVariant &value : values)
        out << value.toLongLong();
    return out;
}

// The desktop column's state over a container with five open tasks due one to five days
// ahead (listed in that order) and one done task.
class DesktopMidColumnTest : public ContainerTest
{
protected:
    void SetUp() override
    {
        for (int day = 1; day <= 5; ++day)
            open << addTask(QStringLiteral("任务%1").arg(day), kNow.addDays(day));
        done = addTask(QStringLiteral("已办的报表"), kNow.addDays(-3));
        waitFor(db.taskDao().updateStatus(done, TaskStatus::done, kNow));
        toast.useTimers(toastTimers);
        toast.setHostWidth(1280);
        column.setToast(&toast);
        column.attach(container);
        ASSERT_TRUE(spinUntil([this] { return column.model()->visibleOrder().size() == 6; }));
    }

    DesktopState &desktop() { return DesktopState::of(container); }
    const TaskSelectionState &selection() { return desktop().selection.value(); }
    std::optional<qint64> shown() { return desktop().selectedTask.value(); }
    QStringList toasts() { return toast.cards()->heldMessages(); }

    QList<qint64> open;
    qint64 done = 0;
    ManualTimerSource toastTimers;
    AppToast toast;
    DesktopMidColumnState column;
};

TEST_F(DesktopMidColumnTest, mouseClicksWorkTheSelectionAndTouchTapsAlwaysOpenTheTask)
{
    // A plain click with nothing selected shows the task.
    column.tapRow(open[0], true, false, false);
    EXPECT_EQ(shown(), open[0]);
    EXPECT_FALSE(selection().active());

    column.tapRow(open[1], true, true, false);
    column.tapRow(open[3], true, false, true);
    EXPECT_EQ(selection().ids, (QList<qint64>{open[1], open[2], open[3]}));
    EXPECT_EQ(column.selectedCount(), 3);
    // Handled by the selection: the detail pane keeps its task.
    EXPECT_EQ(shown(), open[0]);

    // A plain click while selecting toggles.
    column.tapRow(open[2], true, false, false);
    EXPECT_EQ(selection().ids, (QList<qint64>{open[1], open[3]}));

    // A finger opens the task and leaves the selection alone.
    column.tapRow(open[4], false, true, false);
    EXPECT_EQ(shown(), open[4]);
    EXPECT_EQ(selection().ids, (QList<qint64>{open[1], open[3]}));

    // A blank tap clears with the mouse only.
    column.blankTap(false);
    EXPECT_TRUE(selection().active());
    column.blankTap(true);
    EXPECT_FALSE(selection().active());
}

TEST_F(DesktopMidColumnTest, theSearchNarrowsTheListAndSelectAllTakesOnlyTheListedRows)
{
    desktop().search.set(QStringLiteral("  任务2 "));
    drainEvents();
    EXPECT_EQ(column.model()->visibleOrder(), (QList<qint64>{open[1]}));
    column.selectAll();
    EXPECT_EQ(selection().ids, (QList<qint64>{open[1]}));
    EXPECT_EQ(selection().anchor, std::nullopt);

    // Selected rows that a later search hides stay selected.
    desktop().search.set(QStringLiteral("报表"));
    drainEvents();
    EXPECT_EQ(column.model()->visibleOrder(), (QList<qint64>{done}));
    EXPECT_EQ(selection().ids, (QList<qint64>{open[1]}));

    desktop().search.set(QStringLiteral("不存在"));
    drainEvents();
    EXPECT_TRUE(column.listEmpty());
    EXPECT_EQ(column.emptyKind(), QStringLiteral("search"));
    EXPECT_EQ(column.emptyText(), QStringLiteral("没有匹配「不存在」的任务"));

    // Blanks filter nothing but still count as a search text for the empty state.
    desktop().search.set(QStringLiteral("   "));
    drainEvents();
    EXPECT_EQ(column.model()->visibleOrder().size(), 6);
}

// The search field's edits reach the list after a pause in typing: until then the field
// reads back what was typed and the list stays as it was; quick edits pass on once.
TEST_F(DesktopMidColumnTest, theSearchFieldPassesItsTextOnAfterAPauseInTyping)
{
    DesktopShellState field;
    field.attach(container);
    QSignalSpy passed(&desktop().search, &ProviderNotifier::changed);
    field.setSearchText(QStringLiteral("任"));
    field.setSearchText(QStringLiteral("任务"));
    field.setSearchText(QStringLiteral("任务3"));
    EXPECT_EQ(field.searchText(), QStringLiteral("任务3"));
    EXPECT_EQ(desktop().search.value(), QString());
    drainEvents();
    EXPECT_EQ(column.model()->visibleOrder().size(), 6);

    ASSERT_TRUE(spinUntil([this] { return desktop().search.value() == QStringLiteral("任务3"); }));
    EXPECT_EQ(passed.count(), 1);
    ASSERT_TRUE(spinUntil([this] { return column.model()->visibleOrder().size() == 1; }));
    EXPECT_EQ(column.model()->visibleOrder(), (QList<qint64>{open[2]}));
    EXPECT_EQ(field.searchText(), QStringLiteral("任务3"));

    // A field that goes away (the column hidden) still passes its last edit on.
    {
        DesktopShellState leaving;
        leaving.attach(container);
        leaving.setSearchText(QStringLiteral("报表"));
    }
    EXPECT_EQ(desktop().search.value(), QStringLiteral("报表"));
}

TEST_F(DesktopMidColumnTest, filtersNarrowTheListAndShowTheirChips)
{
    container.taskFilterProvider()->setValue(TaskFilter::done);
    drainEvents();
    EXPECT_EQ(column.model()->visibleOrder(), (QList<qint64>{done}));
    EXPECT_EQ(column.statusChip(), QStringLiteral("办结"));
    container.categoryFilterProvider()->set(QStringLiteral("会议"));
    drainEvents();
    EXPECT_TRUE(column.listEmpty());
    EXPECT_EQ(column.emptyText(), QStringLiteral("没有符合筛选的任务"));
    EXPECT_EQ(column.categoryChip(), QStringLiteral("会议"));

    column.clearCategoryFilter();
    column.clearStatusFilter();
    drainEvents();
    EXPECT_EQ(column.categoryChip(), QString());
    EXPECT_EQ(column.statusChip(), QString());
    EXPECT_EQ(column.model()->visibleOrder().size(), 6);
}

TEST_F(DesktopMidColumnTest, aRightClickWhileTasksAreSelectedOpensTheBatchMenuOfTheSelection)
{
    column.tapRow(open[0], true, true, false);
    column.tapRow(done, true, true, false);
    std::unique_ptr<RadialMenuSession> menu(column.openMenu(open[4], 500, 400, 1280, 800));
    QStringList labels;
    for (const RadialActionItem &item : menu->items())
        labels << item.label;
    EXPECT_EQ(labels, (QStringList{"办结 1", "撤销办结 1", "删除 2"}));
    EXPECT_EQ(menu->title(), QStringLiteral("已选 2"));

    column.clearSelection();
    std::unique_ptr<RadialMenuSession> single(column.openMenu(done, 500, 400, 1280, 800));
    labels.clear();
    for (const RadialActionItem &item : single->items())
        labels << item.label;
    EXPECT_EQ(labels, (QStringList{"分享", "删除"}));
}

TEST_F(DesktopMidColumnTest, theSelectionBarCompletesEverySelectedTaskClearsTheSelectionAndUndoes)
{
    column.tapRow(open[0], true, true, false);
    column.tapRow(open[2], true, true, false);
    column.tapRow(done, true, true, false);
    column.completeSelection();
    ASSERT_TRUE(spinUntil([this] { return !selection().active(); }));
    for (qint64 id : {open[0], open[2], done})
        EXPECT_EQ(waitFor(db.taskDao().getById(id))->status(), TaskStatus::done);
    EXPECT_EQ(waitFor(db.taskDao().getById(open[1]))->status(), TaskStatus::progress);
    ASSERT_TRUE(spinUntil([this] { return toasts().contains(QStringLiteral("已办结 3 条")); }));

    toast.cards()->tapAction(toast.cards()->rowCount() - 1);
    ASSERT_TRUE(spinUntil([this] { return toasts().contains(QStringLiteral("已撤销办结")); }));
    EXPECT_EQ(waitFor(db.taskDao().getById(open[0]))->status(), TaskStatus::progress);
}

TEST_F(DesktopMidColumnTest, deletingAsksFirstAndOnlyAConfirmedAnswerMovesTasksToTheRecycleBin)
{
    QVariantList asked;
    int askedCount = 0;
    QObject::connect(column.runs(), &DesktopTaskRuns::deleteConfirmationRequested,
                     [&](const QVariantList &ids, int count) {
                         asked = ids;
                         askedCount = count;
                     });
    column.tapRow(open[1], true, true, false);
    column.tapRow(open[3], true, true, false);
    column.deleteSelection();
    EXPECT_EQ(ids(asked), (QList<qint64>{open[1], open[3]}));
    EXPECT_EQ(askedCount, 2);
    // Nothing is written before the answer, and the selection is kept.
    EXPECT_FALSE(waitFor(db.taskDao().getById(open[1]))->deletedAt());
    EXPECT_TRUE(selection().active());

    column.runs()->deleteConfirmed(asked);
    ASSERT_TRUE(spinUntil([this] { return toasts().contains(QStringLiteral("已移入回收站 2 条")); }));
    EXPECT_TRUE(waitFor(db.taskDao().getById(open[3]))->deletedAt());
    EXPECT_FALSE(selection().active());
}

TEST_F(DesktopMidColumnTest, sharingSeveralTasksOpensOnePickerAfterTheOtherAndSkipsDeletedOnes)
{
    QList<qint64> pickers;
    QObject::connect(column.runs(), &DesktopTaskRuns::sharePickerRequested,
                     [&](double id) { pickers << qint64(id); });
    waitFor(db.taskDao().deleteTask(open[1]));
    column.runs()->runShare({open[0], open[1], open[2]});
    ASSERT_TRUE(spinUntil([&] { return pickers.size() == 1; }));
    EXPECT_TRUE(toasts().contains(QStringLiteral("将依次分享 3 条任务")));
    drainEvents();
    EXPECT_EQ(pickers, (QList<qint64>{open[0]}));

    column.runs()->sharePickerClosed();
    ASSERT_TRUE(spinUntil([&] { return pickers.size() == 2; }));
    EXPECT_EQ(pickers, (QList<qint64>{open[0], open[2]}));
}

TEST_F(DesktopMidColumnTest, theDoneCircleCompletesAnOpenRowAndReopensADoneOne)
{
    column.toggleMode();
    drainEvents();
    ASSERT_TRUE(column.todoMode());
    column.toggleDone(open[2]);
    ASSERT_TRUE(spinUntil([this] { return toasts().contains(QStringLiteral("已办结")); }));
    EXPECT_EQ(waitFor(db.taskDao().getById(open[2]))->status(), TaskStatus::done);
    ASSERT_TRUE(spinUntil([this] { return column.model()->statuses().value(open[2]) == TaskStatus::done; }));

    column.toggleDone(done);
    ASSERT_TRUE(spinUntil([this] { return toasts().contains(QStringLiteral("已撤销办结")); }));
    EXPECT_EQ(waitFor(db.taskDao().getById(done))->status(), TaskStatus::progress);
}

TEST_F(DesktopMidColumnTest, inToDoModeAShiftRangeFollowsTheToDoOrderWithDoneRowsAmongTheOpenOnes)
{
    column.toggleMode();
    drainEvents();
    // Newest registration first: equal creation times list the larger id first.
    const QList<qint64> order = column.model()->visibleOrder();
    ASSERT_EQ(order.size(), 6);
    EXPECT_EQ(order.first(), done);
    column.tapRow(order[0], true, true, false);
    column.tapRow(order[2], true, false, true);
    EXPECT_EQ(selection().ids, order.mid(0, 3));
}

}  // namespace
