// The task tab's share from the selection bar: one task opens its share picker, several open
// their event cards one after the other, skipping a task that has gone meanwhile.
#include "pages/tasks/list/tasks_page_state.h"
#include "share_states_fixture.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

namespace {

class TaskShareRunsTest : public ShareStatesTest
{};

TEST_F(TaskShareRunsTest, OneSelectedTaskOpensItsPickerAndMoreOpenTheirCardsInTurn)
{
    const qint64 a = addTask(u8("甲"), kNow.addDays(1));
    const qint64 b = addTask(u8("乙"), kNow.addDays(2));
    const qint64 c = addTask(u8("丙"), kNow.addDays(3));
    TasksPageState page;
    page.attach(*container);
    QSignalSpy pickers(&page, &TasksPageState::shareRequested);
    QSignalSpy cards(&page, &TasksPageState::eventShareRequested);

    page.enterSelectMode(a);
    page.shareSelection();
    ASSERT_EQ(pickers.count(), 1);
    EXPECT_EQ(pickers.at(0).at(0).toLongLong(), a);
    EXPECT_EQ(cards.count(), 0);

    page.tapRow(b);
    page.tapRow(c);
    waitFor(db.taskDao().deleteTask(b));  // gone before its turn
    page.shareSelection();
    ASSERT_TRUE(spinUntil([&] { return cards.count() == 1; }));
    EXPECT_EQ(cards.at(0).at(0).toLongLong(), a);
    page.eventShareClosed();
    ASSERT_TRUE(spinUntil([&] { return cards.count() == 2; }));
    EXPECT_EQ(cards.at(1).at(0).toLongLong(), c);
    page.eventShareClosed();
    waitFor(db.run([](SqlConnection &) {}));
    drainEvents();
    EXPECT_EQ(cards.count(), 2);
    EXPECT_EQ(pickers.count(), 1);
    EXPECT_TRUE(page.selectMode());  // sharing leaves select mode as it was
}

}  // namespace
