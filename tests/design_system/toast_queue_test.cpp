/*
 * Checks the life of toasts on a clock the test moves by hand. A toast shows for 3000 ms in the
 * wide layout or 2500 ms in the narrow one, then is marked as leaving for 150 ms before its row is
 * removed. Tests push messages, advance the timers and read the visible rows, the leaving messages
 * and the held messages, which also include toasts hidden by a layout change. The message text
 * identifies a toast, so pushing it again does not add a second card.
 */
#include "design_system/toast_queue.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A queue on timers that move only when the test says so.
class ToastQueueTest : public ::testing::Test
{
protected:
    // Declared before the queue because members are built in this order and destroyed in reverse:
    // the timer source exists when the queue's constructor receives it and outlives the queue.
    ManualTimerSource timers;
    ToastQueue queue{timers};

    // The order of these parameters differs from the order of the toast's fields, where the icon
    // comes second.
    void push(const QString &message, const QString &actionLabel = {}, std::function<void()> onAction = {},
              const QString &icon = {})
    {
        queue.push({message, icon, actionLabel, std::move(onAction)});
    }

    QStringList shown() const
    {
        QStringList messages;
        for (int row = 0; row < queue.rowCount(); ++row)
            messages.append(queue.data(queue.index(row), ToastQueue::MessageRole).toString());
        return messages;
    }

    QVariant role(int row, int role) const { return queue.data(queue.index(row), role); }
};

}  // namespace

TEST_F(ToastQueueTest, AWideToastShowsForThreeSecondsThenLeavesWithinTheExit)
{
    push(QStringLiteral("已保存"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("已保存")});
    EXPECT_EQ(role(0, ToastQueue::KeyRole).toString(), QStringLiteral("app-toast-已保存"));
    EXPECT_FALSE(role(0, ToastQueue::LeavingRole).toBool());

    timers.advance(2999);
    EXPECT_TRUE(queue.leavingMessages().isEmpty());
    timers.advance(1);
    EXPECT_EQ(queue.leavingMessages(), QStringList{QStringLiteral("已保存")});
    EXPECT_TRUE(role(0, ToastQueue::LeavingRole).toBool());
    // The exit ends at 3150 ms in total: at 3149 the row is still there.
    timers.advance(149);
    EXPECT_EQ(queue.count(), 1);
    timers.advance(1);
    EXPECT_EQ(queue.count(), 0);
    EXPECT_TRUE(queue.heldMessages().isEmpty());
}

TEST_F(ToastQueueTest, ANarrowToastShowsForTwoAndAHalfSeconds)
{
    // Set before the push, because a toast belongs to the layout it was pushed in.
    queue.setWide(false);
    push(QStringLiteral("已复制"));
    timers.advance(2499);
    EXPECT_TRUE(queue.leavingMessages().isEmpty());
    timers.advance(1);
    EXPECT_EQ(queue.leavingMessages(), QStringList{QStringLiteral("已复制")});
}

TEST_F(ToastQueueTest, WindowsFrom420WideUseTheWideLayout)
{
    EXPECT_TRUE(ToastQueue::isWideWidth(420));
    EXPECT_TRUE(ToastQueue::isWideWidth(1280));
    EXPECT_FALSE(ToastQueue::isWideWidth(419.5));
    EXPECT_FALSE(ToastQueue::isWideWidth(400));
}

TEST_F(ToastQueueTest, TheSameTextWhileShownRestartsItsCardAndKeepsTheFirstLook)
{
    int firstActions = 0;
    push(
        QStringLiteral("已删除"), QStringLiteral("撤销"), [&] { ++firstActions; }, QStringLiteral("info_outline"));
    timers.advance(2000);
    // This push has no action and no icon. It restarts the 3 s but must not wipe the undo action
    // of the card.
    push(QStringLiteral("已删除"));
    EXPECT_EQ(queue.count(), 1);
    EXPECT_EQ(role(0, ToastQueue::ActionLabelRole).toString(), QStringLiteral("撤销"));
    EXPECT_EQ(role(0, ToastQueue::IconRole).toString(), QStringLiteral("info_outline"));
    EXPECT_TRUE(role(0, ToastQueue::HasActionRole).toBool());

    timers.advance(2999);  // 5 s after the first push, 3 s minus 1 ms after the second
    EXPECT_TRUE(queue.leavingMessages().isEmpty());
    timers.advance(1);
    EXPECT_EQ(queue.leavingMessages(), QStringList{QStringLiteral("已删除")});
    // A card that is already leaving still runs its action.
    queue.tapAction(0);
    EXPECT_EQ(firstActions, 1);
}

TEST_F(ToastQueueTest, TheSameTextWhileLeavingShowsNothingNew)
{
    push(QStringLiteral("已保存"));
    timers.advance(3000);
    ASSERT_EQ(queue.leavingMessages(), QStringList{QStringLiteral("已保存")});
    push(QStringLiteral("已保存"));
    EXPECT_EQ(queue.count(), 1);
    timers.advance(150);
    EXPECT_EQ(queue.count(), 0);
    EXPECT_TRUE(queue.heldMessages().isEmpty());
    // Waiting much longer shows that the second push was dropped and not kept for later.
    timers.advance(10000);
    EXPECT_EQ(queue.count(), 0);
}

TEST_F(ToastQueueTest, AFifthToastMakesExactlyTheOldestLeaveAndASixthTheNextOldest)
{
    for (const char *text : {"一", "二", "三", "四"})
        push(QString::fromUtf8(text));
    EXPECT_TRUE(queue.leavingMessages().isEmpty());

    push(QStringLiteral("五"));
    EXPECT_EQ(queue.leavingMessages(), QStringList{QStringLiteral("一")});
    EXPECT_EQ(shown(), (QStringList{"一", "二", "三", "四", "五"}));

    timers.advance(100);
    // The limit is four toasts that are not leaving. With the sixth, the second to the fifth and
    // the new one make five, so the second starts to leave at 100 ms and goes at 250 ms; the first
    // goes at 150 ms.
    push(QStringLiteral("六"));
    EXPECT_EQ(queue.leavingMessages(), (QStringList{"一", "二"}));
    timers.advance(50);
    EXPECT_EQ(shown(), (QStringList{"二", "三", "四", "五", "六"}));
    timers.advance(100);
    EXPECT_EQ(shown(), (QStringList{"三", "四", "五", "六"}));
}

TEST_F(ToastQueueTest, ACardWithAnActionIgnoresTapsOutsideItsLabel)
{
    int undone = 0;
    push(QStringLiteral("已完成"), QStringLiteral("撤销"), [&] { ++undone; });
    queue.tapCard(0);
    EXPECT_TRUE(queue.leavingMessages().isEmpty());

    queue.tapAction(0);
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(queue.leavingMessages(), QStringList{QStringLiteral("已完成")});
    timers.advance(150);
    EXPECT_EQ(queue.count(), 0);
}

TEST_F(ToastQueueTest, ATapOnACardWithoutAnActionMakesItLeave)
{
    push(QStringLiteral("已复制"));
    push(QStringLiteral("保存失败：磁盘已满"));
    queue.tapCard(1);
    EXPECT_EQ(queue.leavingMessages(), QStringList{QStringLiteral("保存失败：磁盘已满")});
    queue.tapCard(7);  // no such row
    EXPECT_EQ(queue.leavingMessages().size(), 1);
}

TEST_F(ToastQueueTest, AnActionCanShowTheNextToast)
{
    // The callback pushes into the queue while tapAction is still running, so the queue has to
    // cope with a new row at that point.
    push(QStringLiteral("已删除"), QStringLiteral("撤销"), [this] { push(QStringLiteral("已恢复")); });
    queue.tapAction(0);
    EXPECT_EQ(shown(), (QStringList{"已删除", "已恢复"}));
    EXPECT_EQ(queue.leavingMessages(), QStringList{QStringLiteral("已删除")});
}

TEST_F(ToastQueueTest, ToastsShowOnlyInTheLayoutTheyWerePushedIn)
{
    push(QStringLiteral("宽"));
    timers.advance(2000);
    queue.setWide(false);
    // count() covers the visible layout, so it drops to 0 while the toast is still held.
    EXPECT_EQ(queue.count(), 0);
    EXPECT_EQ(queue.heldMessages(), QStringList{QStringLiteral("宽")});
    push(QStringLiteral("窄"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("窄")});

    timers.advance(2000);  // the hidden wide toast's time does not run
    queue.setWide(true);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("宽")});
    timers.advance(2999);  // a fresh 3 s
    EXPECT_TRUE(queue.leavingMessages().isEmpty());
    timers.advance(1);
    EXPECT_EQ(queue.leavingMessages(), QStringList{QStringLiteral("宽")});
}

TEST_F(ToastQueueTest, ACardThatWasLeavingWhenTheLayoutChangedComesBackFresh)
{
    push(QStringLiteral("已保存"));
    timers.advance(3000);
    queue.setWide(false);
    // Far longer than the 150 ms exit, yet the hidden toast is still held.
    timers.advance(1000);
    EXPECT_EQ(queue.heldMessages(), QStringList{QStringLiteral("已保存")});
    queue.setWide(true);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("已保存")});
    EXPECT_TRUE(queue.leavingMessages().isEmpty());
}

TEST_F(ToastQueueTest, TheSameTextOfAHiddenToastReplacesItAtTheEnd)
{
    push(QStringLiteral("甲"));
    queue.setWide(false);
    push(QStringLiteral("乙"));
    // The hidden toast was pushed as wide. The new push replaces it, so it becomes a narrow one
    // and is visible as the newer row.
    push(QStringLiteral("甲"));
    EXPECT_EQ(queue.heldMessages(), (QStringList{"乙", "甲"}));
    EXPECT_EQ(shown(), (QStringList{"乙", "甲"}));
}

TEST_F(ToastQueueTest, HiddenToastsCountTowardsTheLimitAndGoAtOnce)
{
    for (const char *text : {"一", "二", "三"})
        push(QString::fromUtf8(text));
    queue.setWide(false);
    push(QStringLiteral("四"));
    // Five would now be held, one over the limit. The oldest is hidden, so there is no exit to
    // show and it goes without a leaving phase.
    push(QStringLiteral("五"));
    EXPECT_EQ(queue.heldMessages(), (QStringList{"二", "三", "四", "五"}));
    EXPECT_TRUE(queue.leavingMessages().isEmpty());
}

TEST_F(ToastQueueTest, RowsArriveAndLeaveOneByOne)
{
    QSignalSpy inserted(&queue, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&queue, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(&queue, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&queue, &QAbstractItemModel::dataChanged);
    push(QStringLiteral("一"));
    push(QStringLiteral("二"));
    EXPECT_EQ(inserted.count(), 2);
    timers.advance(3000);
    // Both cards run out at the same instant, but one change per card is expected, and likewise
    // one removal per card.
    EXPECT_EQ(changed.count(), 2);  // both begin to leave
    timers.advance(150);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(resets.count(), 0);
}
