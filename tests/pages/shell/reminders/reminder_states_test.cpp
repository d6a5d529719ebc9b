// The app-wide reminders and the guest guide over a real container, a fixed clock and
// hand-moved timers: the due card once per passing deadline and its snooze document, the
// Monday gate with its week key, and the first-run guide shown once.
#include "core/auth/auth_controller.h"
#include "core/db/settings_row.h"
#include "core/sync/sync_settings_rows.h"
#include "core/tasks/reminders.h"
#include "pages/shell/desktop/desktop_state.h"
#include "pages/shell/reminders/fg_reminder_controller.h"
#include "pages/shell/home/guest_guide_state.h"
#include "pages/shell/home/home_shell_state.h"
#include "pages/shell/reminders/weekly_reminder_gate.h"
#include "providers/container_fixture.h"
#include "support/task_rows.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A container on a Wednesday-morning clock whose sync engine notes the documents pushed.
class ReminderStatesTest : public ::testing::Test, public ContainerHome
{
protected:
    ReminderStatesTest() : ContainerHome(QDateTime(QDate(2024, 5, 15), QTime(9, 0)))
    {
        makeContainer([this](ProviderServices &s) { recordPushes(s); });
    }

    qint64 addTask(const QString &name, const QDateTime &deadline, TaskStatus status = TaskStatus::progress)
    {
        TasksCompanion task =
            TasksCompanion::insert(name, TaskSource::other, clock.now(), deadline, status, TaskPriority::mid);
        return waitFor(db.taskDao().insertTask(task));
    }

    void waitForTasks(size_t count)
    {
        auto &tasks = container->tasks().tasksProvider();
        ASSERT_TRUE(spinUntil([&] { return tasks.hasValue() && tasks.valueOrEmpty().size() == count; }));
    }

    // Moves the clock and the timers on together.
    void pass(int millis)
    {
        clock.advanceMillis(millis);
        timers.advance(millis);
        settle();
    }

    // Lets the database jobs that the last step started and their continuations run.
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            waitFor(db.run([](SqlConnection &) {}));
            drainEvents();
        }
    }
};

TEST_F(ReminderStatesTest, ADeadlinePassingWhileRunningRaisesOneCardEarliestFirst)
{
    const QDateTime start = clock.now();
    addTask(u8("早已过期"), start.addSecs(-600));
    addTask(u8("第二件"), start.addSecs(50));
    addTask(u8("第一件"), start.addSecs(20));
    addTask(u8("已办结"), start.addSecs(30), TaskStatus::done);
    addTask(u8("下周"), start.addDays(7));
    waitForTasks(5);

    FgReminderController reminders;
    QSignalSpy cards(&reminders, &FgReminderController::cardRequested);
    reminders.attach(*container);
    settle();
    EXPECT_EQ(cards.count(), 0);  // the first check only marks the start
    EXPECT_EQ(reminders.lastCheck(), start);

    pass(FgReminderController::kPollMillis);
    ASSERT_TRUE(spinUntil([&] { return cards.count() == 1; }));
    EXPECT_EQ(reminders.cardNames(), QStringList({u8("第一件"), u8("第二件")}));
    EXPECT_EQ(reminders.cardCountText(), u8("2 项"));
}

TEST_F(ReminderStatesTest, WhileACardShowsNoOtherOpensAndTheNextCheckGathersTheWholeHour)
{
    const QDateTime start = clock.now();
    addTask(u8("九点半"), start.addSecs(30));
    for (int minute = 5; minute <= 55; minute += 25)
        addTask(QStringLiteral("item %1").arg(minute), start.addSecs(60 * minute));
    waitForTasks(4);
    FgReminderController reminders;
    QSignalSpy cards(&reminders, &FgReminderController::cardRequested);
    reminders.attach(*container);
    settle();
    pass(FgReminderController::kPollMillis);
    ASSERT_TRUE(spinUntil([&] { return cards.count() == 1; }));

    for (int i = 0; i < 60; ++i)
        pass(FgReminderController::kPollMillis);
    reminders.checkDue();
    settle();
    EXPECT_EQ(cards.count(), 1);
    EXPECT_EQ(reminders.cardNames(), QStringList{u8("九点半")});

    reminders.acknowledge();
    reminders.checkDue();
    ASSERT_TRUE(spinUntil([&] { return cards.count() == 2; }));
    EXPECT_EQ(reminders.cardNames(), QStringList({"item 5", "item 30", "item 55"}));
}

TEST_F(ReminderStatesTest, SnoozeHoldsTheCardsTasksBackForThirtyMinutesAndAsksForAPush)
{
    const QDateTime start = clock.now();
    waitFor(writeSettingRow(db, QString::fromLatin1(kReminderSnoozeSettingKey),
                            QStringLiteral(R"({"items":{"3":1700000000000}})")));
    const qint64 first = addTask(u8("甲"), start.addSecs(10));
    const qint64 second = addTask(u8("乙"), start.addSecs(20));
    waitForTasks(2);
    FgReminderController reminders;
    QSignalSpy cards(&reminders, &FgReminderController::cardRequested);
    QSignalSpy closed(&reminders, &FgReminderController::cardClosed);
    reminders.attach(*container);
    settle();
    pass(FgReminderController::kPollMillis);
    ASSERT_TRUE(spinUntil([&] { return cards.count() == 1; }));

    const qint64 tapped = clock.nowMillis();
    reminders.snooze();
    ASSERT_TRUE(spinUntil([&] { return closed.count() == 1; }));
    EXPECT_FALSE(reminders.busy());
    const ReminderSnooze snooze =
        decodeReminderSnooze(waitFor(readSettingRow(db, QString::fromLatin1(kReminderSnoozeSettingKey))));
    EXPECT_EQ(snooze.untilOf(QStringLiteral("3")), 1700000000000);
    EXPECT_EQ(snooze.untilOf(QString::number(first)), tapped + 1'800'000);
    EXPECT_EQ(snooze.untilOf(QString::number(second)), tapped + 1'800'000);
    EXPECT_EQ(pushedKeys, QStringList{QStringLiteral("reminder_snooze")});

    // "去处理" closes with its result.
    addTask(u8("丙"), clock.now().addSecs(30));
    waitForTasks(3);
    pass(FgReminderController::kPollMillis);
    ASSERT_TRUE(spinUntil([&] { return cards.count() == 2; }));
    reminders.openDue();
    EXPECT_EQ(closed.last().at(0).toString(), QStringLiteral("open"));
}

TEST_F(ReminderStatesTest, TheWeeklyGateFiresOnMondayMorningOncePerWeek)
{
    const struct
    {
        QDateTime at;
        bool fires;
    } cases[] = {
        {QDateTime(QDate(2024, 5, 13), QTime(7, 59, 59)), false}, {QDateTime(QDate(2024, 5, 13), QTime(8, 0)), true},
        {QDateTime(QDate(2024, 5, 13), QTime(11, 59, 59)), true}, {QDateTime(QDate(2024, 5, 13), QTime(12, 0)), false},
        {QDateTime(QDate(2024, 5, 14), QTime(9, 0)), false},
    };
    const QString key = QString::fromLatin1(kWeeklyReminderLastWeekPreference);
    clock.setNow(QDateTime(QDate(2024, 5, 13), QTime(7, 0)));
    addTask(u8("周三交"), QDateTime(QDate(2024, 5, 15), QTime(23, 59, 59)));
    for (const auto &c : cases) {
        prefs.remove(key);
        clock.setNow(c.at);
        WeeklyReminderGate gate;
        gate.setQuietUnderTest(false);
        QSignalSpy dialogs(&gate, &WeeklyReminderGate::dialogRequested);
        gate.attach(*container);
        gate.maybeFire();
        settle();
        EXPECT_EQ(dialogs.count(), c.fires ? 1 : 0) << c.at.toString().toStdString();
        EXPECT_EQ(prefs.getString(key), c.fires ? std::optional(QStringLiteral("2024-W20")) : std::nullopt)
            << c.at.toString().toStdString();
    }
}

TEST_F(ReminderStatesTest, TheWeeklyDialogListsFiveOfThisWeeksOpenTasksAndServesTheWeekOnce)
{
    const QDateTime monday(QDate(2024, 5, 13), QTime(9, 0));
    clock.setNow(monday);
    for (int i = 0; i < 7; ++i)
        addTask(QStringLiteral("本周 %1").arg(i), monday.addSecs(3600 * (i + 1)));
    addTask(u8("上周五"), monday.addDays(-3));
    addTask(u8("下周一"), QDateTime(QDate(2024, 5, 20), QTime(0, 0)));
    addTask(u8("周三已办结"), monday.addDays(2), TaskStatus::done);

    WeeklyReminderGate gate;
    gate.setQuietUnderTest(false);
    QSignalSpy dialogs(&gate, &WeeklyReminderGate::dialogRequested);
    gate.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return dialogs.count() == 1; }));
    EXPECT_EQ(gate.lead(), u8("新的一周，本周有 7 件事到期："));
    ASSERT_EQ(gate.lines().size(), 5);
    EXPECT_EQ(gate.lines().front().toMap().value(QStringLiteral("date")).toString(), u8("05-13 周一"));
    EXPECT_EQ(gate.lines().front().toMap().value(QStringLiteral("name")).toString(), u8("本周 0"));
    EXPECT_EQ(gate.moreText(), u8("…还有 2 件"));

    // "看全部" turns the open shell to its tasks (the phone's first tab, the desktop's
    // workbench) and pushes no second shell.
    TabIndexNotifier::of(*container).setIndex(2);
    DesktopState::of(*container).section.set(DesktopSection::cabinet);
    QSignalSpy pushes(container->shell().navigator(), &AppNavigator::pushRequested);
    gate.dialogClosed(true);
    EXPECT_EQ(pushes.count(), 0);
    EXPECT_EQ(TabIndexNotifier::of(*container).index(), 0);
    EXPECT_EQ(DesktopState::of(*container).section.value(), DesktopSection::workbench);

    clock.setNow(monday.addSecs(3600));  // a return to the foreground later that morning
    gate.maybeFire();
    settle();
    EXPECT_EQ(dialogs.count(), 1);
    clock.setNow(monday.addDays(7));  // the next Monday
    gate.maybeFire();
    EXPECT_TRUE(spinUntil([&] { return dialogs.count() == 2 || !gate.firing(); }));
    EXPECT_EQ(prefs.getString(QString::fromLatin1(kWeeklyReminderLastWeekPreference)), QStringLiteral("2024-W21"));
}

// The due reminders and the Monday gate of a program that keeps running, with their spies.
struct ReminderRolloverRun
{
    FgReminderController reminders;
    WeeklyReminderGate gate;
    QSignalSpy cards{&reminders, &FgReminderController::cardRequested};
    QSignalSpy dialogs{&gate, &WeeklyReminderGate::dialogRequested};
};

class ReminderRolloverTest : public ReminderStatesTest
{
protected:
    // Starts at `start` with a task due at `due` and another due next Wednesday night.
    std::unique_ptr<ReminderRolloverRun> startAt(const QDateTime &start, const QString &name, const QDateTime &due)
    {
        clock.setNow(start);
        addTask(name, due);
        addTask(u8("下周三"), QDateTime(QDate(2024, 5, 22), QTime(23, 59, 59)));
        waitForTasks(2);
        auto run = std::make_unique<ReminderRolloverRun>();
        run->reminders.attach(*container);
        run->gate.setQuietUnderTest(false);
        run->gate.attach(*container);
        settle();
        return run;
    }

    // The machine stays awake: the wall clock and the timers' steady clock move on together,
    // in steps of at most an hour so that each check's read of the snoozes lands before the
    // next step.
    void awakeFor(qint64 millis)
    {
        for (qint64 left = millis; left > 0; left -= 3600 * 1000) {
            timers.advanceWith(clock, std::min<qint64>(left, 3600 * 1000));
            settle();
        }
    }
};

// A program left open over night and over a weekend: the due card of a 09:00 deadline comes
// on the next morning, and the Monday dialog on Monday at 08:00 in a program started on
// Thursday.
TEST_F(ReminderRolloverTest, RemindersKeepWorkingWhileTheDaysPassInAProgramLeftOpen)
{
    const auto run = startAt(QDateTime(QDate(2024, 5, 16), QTime(17, 0)), u8("周五九点"),
                             QDateTime(QDate(2024, 5, 17), QTime(9, 0)));

    awakeFor(16 * 3600 * 1000 - 60 * 1000);  // Friday 08:59
    EXPECT_EQ(run->cards.count(), 0);
    awakeFor(2 * 60 * 1000);
    ASSERT_TRUE(spinUntil([&] { return run->cards.count() == 1; }));
    EXPECT_EQ(run->reminders.cardNames(), QStringList{u8("周五九点")});
    run->reminders.acknowledge();

    // On from Friday 09:01 to Monday 07:59, then to 08:00: the gate checks when the window opens.
    awakeFor((2 * 24 + 22) * 3600 * 1000 + 58 * 60 * 1000);
    EXPECT_EQ(clock.now(), QDateTime(QDate(2024, 5, 20), QTime(7, 59)));
    EXPECT_EQ(run->dialogs.count(), 0);
    awakeFor(60 * 1000);
    ASSERT_TRUE(spinUntil([&] { return run->dialogs.count() == 1; }));
    EXPECT_EQ(run->gate.lead(), u8("新的一周，本周有 1 件事到期："));
    EXPECT_EQ(prefs.getString(QString::fromLatin1(kWeeklyReminderLastWeekPreference)), QStringLiteral("2024-W21"));
    EXPECT_EQ(run->cards.count(), 1);
}

// Asleep from Friday evening to Monday 09:30 (the wall clock jumps, the timers' steady clock
// stands still): on waking the Monday dialog shows once, and so does the card of the 09:00
// deadline that passed in the sleep.
TEST_F(ReminderRolloverTest, OnWakingOnMondayTheWeeklyDialogAndTheMissedDueCardShowOnce)
{
    const auto run = startAt(QDateTime(QDate(2024, 5, 17), QTime(18, 0)), u8("周一九点"),
                             QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
    awakeFor(10 * 60 * 1000);

    clock.setNow(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
    awakeFor(FgReminderController::kPollMillis);
    ASSERT_TRUE(spinUntil([&] { return run->dialogs.count() == 1 && run->cards.count() == 1; }));
    EXPECT_EQ(container->foundation().nowProvider().date(), QDate(2024, 5, 20));
    EXPECT_EQ(run->gate.lead(), u8("新的一周，本周有 2 件事到期："));
    EXPECT_EQ(run->reminders.cardNames(), QStringList{u8("周一九点")});
    EXPECT_EQ(prefs.getString(QString::fromLatin1(kWeeklyReminderLastWeekPreference)), QStringLiteral("2024-W21"));

    // Answered; the morning goes on and the window comes back to the foreground: nothing again.
    run->reminders.acknowledge();
    run->gate.dialogClosed(false);
    awakeFor(2 * 3600 * 1000);
    run->gate.applicationStateChanged(Qt::ApplicationActive);
    run->reminders.applicationStateChanged(Qt::ApplicationActive);
    settle();
    EXPECT_EQ(run->dialogs.count(), 1);
    EXPECT_EQ(run->cards.count(), 1);
}

TEST_F(ReminderStatesTest, TheGuideShowsAGuestThreeHintsOnceAndNeverAnAccount)
{
    waitFor(container->account().authStateProvider()->enterAsGuest());
    GuestGuideState guide;
    guide.attach(*container);
    guide.resolve();
    ASSERT_EQ(guide.step(), 0);
    EXPECT_EQ(guide.text(), u8("点 + 新建，记一件说一条"));
    EXPECT_EQ(guide.nextLabel(), u8("知道了（1/3）"));
    guide.next();
    EXPECT_EQ(guide.nextLabel(), u8("知道了（2/3）"));
    EXPECT_EQ(guide.text(), u8("长按任务弹圆盘，批量办结删除"));
    // Closed on the second hint: the next start begins again at the first.
    GuestGuideState restarted;
    restarted.attach(*container);
    restarted.resolve();
    EXPECT_EQ(restarted.step(), 0);

    guide.next();
    EXPECT_EQ(guide.nextLabel(), u8("知道了"));
    guide.next();
    EXPECT_EQ(guide.step(), -1);
    EXPECT_EQ(prefs.getBool(GuestGuideState::kDonePreference), true);
    GuestGuideState again;
    again.attach(*container);
    again.resolve();
    EXPECT_EQ(again.step(), -1);
}

TEST_F(ReminderStatesTest, SkippingHidesTheGuideForGoodAndAnAccountNeverSeesIt)
{
    GuestGuideState signedOut;
    signedOut.attach(*container);
    signedOut.resolve();
    EXPECT_EQ(signedOut.step(), -1);

    waitFor(container->account().authStateProvider()->enterAsGuest());
    GuestGuideState guide;
    guide.attach(*container);
    guide.resolve();
    ASSERT_EQ(guide.step(), 0);
    guide.finish();
    EXPECT_EQ(guide.step(), -1);
    EXPECT_EQ(prefs.getBool(GuestGuideState::kDonePreference), true);
}

}  // namespace
