/*
 * Checks the reminder rules against fixed times: which deadlines fall between two checks, how a
 * snooze holds a task back and is stored as text, and when the weekly reminder fires and what it
 * lists. The last test covers the date line and the two counts of the today bar. The rules take
 * the current time, the previous check or the last week key as arguments, so a test sets up a
 * moment just by passing it. Many cases sit directly on either side of a limit, so changing a
 * comparison from "before" to "up to" shows up here.
 */
#include "core/tasks/reminders.h"
#include "support/golden.h"
#include "support/qt_printers.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order of the tasks, so a comparison with a list of ids checks the sorting as well as
// the selection.
QList<qint64> dueIdsOf(const std::vector<Task> &tasks)
{
    QList<qint64> ids;
    for (const Task &task : tasks)
        ids << task.id();
    return ids;
}

}  // namespace

TEST(DueReminder, HitsAreOpenTasksDueAfterThePreviousCheckUpToNow)
{
    const QDateTime lastCheck = localAt("2026-03-09 09:00:00");
    const QDateTime now = localAt("2026-03-09 09:01:00");
    // The window leaves out the last check and includes now. Task 1 lies exactly on the last check
    // and is out, while task 7, one millisecond later, is in; task 2 lies exactly on now and is
    // in, and task 4, a second later, is out. Two checks in a row therefore never report one
    // deadline twice. Task 5 is out because it is done, whereas a stored overdue status still
    // counts as open.
    const std::vector<Task> tasks = {
        taskRow({.id = 1, .deadline = localAt("2026-03-09 09:00:00")}),
        taskRow({.id = 2, .deadline = localAt("2026-03-09 09:01:00")}),
        taskRow({.id = 3, .deadline = localAt("2026-03-09 09:00:30")}),
        taskRow({.id = 4, .deadline = localAt("2026-03-09 09:01:01")}),
        taskRow({.id = 5, .deadline = localAt("2026-03-09 09:00:40"), .status = TaskStatus::done}),
        taskRow({.id = 6, .deadline = localAt("2026-03-09 09:00:50"), .status = TaskStatus::overdue}),
        taskRow({.id = 7, .deadline = localAt("2026-03-09 09:00:00.001")}),
    };
    // The hits come sorted by deadline, not in input order: 09:00:00.001, 09:00:30, 09:00:50,
    // 09:01:00.
    EXPECT_EQ(dueIdsOf(dueReminderHits(lastCheck, now, {}, tasks)), (QList<qint64>{7, 3, 6, 2}));
    // The first check of a run looks back nowhere.
    EXPECT_TRUE(dueReminderHits(std::nullopt, now, {}, tasks).empty());
}

TEST(DueReminder, ASnoozeHoldsATaskBackUntilItsMillisecond)
{
    const QDateTime now = localAt("2026-03-09 09:01:00.250");
    // Snooze entries are epoch milliseconds. Because now ends in .250, cutting either side down to
    // whole seconds would break the cases at nowMs or nowMs + 1.
    const qint64 nowMs = now.toMSecsSinceEpoch();
    // The deadline lies well inside the window, so the snooze alone decides each case.
    const std::vector<Task> tasks = {taskRow({.id = 8, .deadline = localAt("2026-03-09 09:00:30")})};
    const QDateTime lastCheck = localAt("2026-03-09 09:00:00");
    struct Case
    {
        const char *what;
        ReminderSnooze snooze;
        bool hit;
    };
    // Entries are keyed by the task id as text. A snooze has run out once its time equals now, so
    // nowMs gives a hit and nowMs + 1 does not.
    const Case cases[] = {
        {"no entry", {}, true},
        {"entry of another task", ReminderSnooze({{QStringLiteral("9"), nowMs + 60'000}}), true},
        {"entry equal to now", ReminderSnooze({{QStringLiteral("8"), nowMs}}), true},
        {"entry a millisecond later", ReminderSnooze({{QStringLiteral("8"), nowMs + 1}}), false},
        {"entry half an hour later", ReminderSnooze().with(QStringLiteral("8"), nowMs + 30 * 60'000), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dueReminderHits(lastCheck, now, c.snooze, tasks).size(), c.hit ? 1u : 0u) << c.what;
}

TEST(ReminderSnoozeDocument, IsWrittenCompactWithoutVersionInMapOrder)
{
    // Key 3 is set twice, so the golden text also settles what a second with() on the same key
    // leaves behind.
    const ReminderSnooze snooze = ReminderSnooze()
                                      .with(QStringLiteral("12"), 1773021600000)
                                      .with(QStringLiteral("3"), 4)
                                      .with(QStringLiteral("3"), 5);
    EXPECT_TRUE(matchesGolden(encodeReminderSnooze(snooze), "core/tasks/golden/reminder_snooze.json"));
    // Text that was just written must decode to an equal value, or a snooze would change between
    // saving and loading.
    EXPECT_EQ(decodeReminderSnooze(encodeReminderSnooze(snooze)), snooze);
    EXPECT_EQ(encodeReminderSnooze({}), QStringLiteral(R"({"items":{}})"));
}

TEST(ReminderSnoozeDocument, DecodingKeepsOnlyPositiveIntegersAndNeverFails)
{
    struct Case
    {
        // nullopt stands for no stored text at all, which is a different input from a null or
        // unreadable string but decodes to the same empty result.
        std::optional<QString> text;
        QList<ReminderSnooze::Entry> entries;
    };
    // Where items is not an object, the result is empty. Inside an object, bad values are dropped
    // one by one and their neighbours stay: of the eight values in the mixed case, 5 and 1
    // survive. In the last case 2.0 is dropped although its value is whole, and
    // 99999999999999999999 because it does not fit in 64 bits.
    const Case cases[] = {
        {std::nullopt, {}},
        {QString(), {}},
        {QStringLiteral("not json"), {}},
        {QStringLiteral("[1,2]"), {}},
        {QStringLiteral(R"({"items":[1]})"), {}},
        {QStringLiteral(R"({"items":"7"})"), {}},
        {QStringLiteral(R"({"v":1})"), {}},
        {QStringLiteral(R"({"items":{"1":5,"2":1.5,"3":"7","4":0,"5":-3,"6":null,"7":true,"8":1}})"),
         {{QStringLiteral("1"), 5}, {QStringLiteral("8"), 1}}},
        {QStringLiteral(R"({"items":{"20":1773021600000,"19":2.0,"18":99999999999999999999}})"),
         {{QStringLiteral("20"), 1773021600000}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeReminderSnooze(c.text).entries(), c.entries)
            << c.text.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(WeeklyReminder, FiresOnceAWeekOnMondayFromEightToNoon)
{
    struct Case
    {
        const char *now;
        bool inWindow;
    };
    // 9 March 2026 is a Monday. The window includes 08:00:00 and ends before 12:00:00; the Tuesday
    // and the Sunday are out even at 09:00.
    const Case cases[] = {
        {"2026-03-09 07:59:59", false}, {"2026-03-09 08:00:00", true},  {"2026-03-09 11:59:59", true},
        {"2026-03-09 12:00:00", false}, {"2026-03-10 09:00:00", false}, {"2026-03-15 09:00:00", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(inWeeklyReminderWindow(localAt(c.now)), c.inWindow) << c.now;
        // With no week recorded as fired, firing depends on the window alone.
        EXPECT_EQ(shouldFireWeeklyReminder(localAt(c.now), std::nullopt), c.inWindow) << c.now;
    }
    // This moment is inside the window, so the recorded week key decides. The same week blocks a
    // second firing and an older week does not; the next Monday, 16 March, is already in week 12,
    // so W11 no longer blocks it.
    const QDateTime monday = localAt("2026-03-09 09:30");
    EXPECT_EQ(weekKeyOf(monday), QStringLiteral("2026-W11"));
    EXPECT_FALSE(shouldFireWeeklyReminder(monday, QStringLiteral("2026-W11")));
    EXPECT_TRUE(shouldFireWeeklyReminder(monday, QStringLiteral("2026-W10")));
    EXPECT_TRUE(shouldFireWeeklyReminder(localAt("2026-03-16 08:00"), QStringLiteral("2026-W11")));
}

TEST(WeeklyReminder, WeekKeysFollowIsoWeeksAcrossNewYear)
{
    struct Case
    {
        const char *date;
        IsoYearWeek expected;
        const char *key;
    };
    // An ISO week belongs to the year that holds its Thursday. For Friday 2027-01-01 that Thursday
    // is 2026-12-31, hence week 53 of 2026; for Monday 2024-12-30 it is 2025-01-02, hence week 1
    // of 2025. The key carries this week year, not the calendar year, and pads the week to two
    // digits.
    const Case cases[] = {
        {"2027-01-01 10:00", {2026, 53}, "2026-W53"},  // a Friday
        {"2026-01-01 10:00", {2026, 1}, "2026-W01"},   // a Thursday
        {"2028-01-01 10:00", {2027, 52}, "2027-W52"},  // a Saturday
        {"2024-12-30 00:00", {2025, 1}, "2025-W01"},   // a Monday in December
        {"2021-01-03 23:59", {2020, 53}, "2020-W53"},  // a Sunday in January
        {"2026-12-27 23:59", {2026, 52}, "2026-W52"},
        {"2026-03-08 23:59", {2026, 10}, "2026-W10"},  // Sunday ends the week
        {"2026-03-09 00:00", {2026, 11}, "2026-W11"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isoYearWeek(localAt(c.date)), c.expected) << c.date;
        EXPECT_EQ(weekKeyOf(localAt(c.date)), QString::fromLatin1(c.key)) << c.date;
    }
}

TEST(WeeklyReminder, DueTasksAreTheOpenOnesOfMondayToSundaySortedByDeadline)
{
    // Asked on Sunday evening, the week still reaches back to Monday 00:00 and does not run seven
    // days ahead. Tasks 3 and 1 sit at its two ends, and tasks 4 and 2 just outside them.
    const QDateTime sundayEvening = localAt("2026-03-15 21:00");
    const std::vector<Task> tasks = {
        taskRow({.id = 1, .deadline = localAt("2026-03-15 23:59:59")}),
        taskRow({.id = 2, .deadline = localAt("2026-03-16 00:00")}),
        taskRow({.id = 3, .deadline = localAt("2026-03-09 00:00")}),
        taskRow({.id = 4, .deadline = localAt("2026-03-08 23:59:59")}),
        taskRow({.id = 5, .deadline = localAt("2026-03-11 10:00"), .status = TaskStatus::done}),
        taskRow({.id = 6, .deadline = localAt("2026-03-11 09:00"), .status = TaskStatus::overdue}),
    };
    // Sorted by deadline: 9, 11 and 15 March. Task 5 is missing because it is done, while the
    // overdue task 6 counts as open.
    EXPECT_EQ(dueIdsOf(weeklyDueTasks(tasks, sundayEvening)), (QList<qint64>{3, 6, 1}));
}

TEST(HomeSummary, DateLineAndCountsOfTheTodayBar)
{
    // Month and day are written without leading zeros.
    EXPECT_EQ(todayBarDateText(localAt("2026-03-05 10:00")), u8("今天 · 3月5日 星期四"));
    EXPECT_EQ(todayBarDateText(localAt("2026-12-13 23:59")), u8("今天 · 12月13日 星期日"));
    EXPECT_EQ(todayBarDateText(localAt("2026-03-09 00:00")), u8("今天 · 3月9日 星期一"));

    // Both counts are taken from one list, with deadlines on the days before, on and after this
    // Friday, one of them two hours earlier on the same day.
    const QDateTime now = localAt("2026-03-06 10:00");
    const std::vector<Task> tasks = {
        taskRow({.deadline = localAt("2026-03-05 18:00")}),
        taskRow({.deadline = localAt("2026-03-08 18:00"), .status = TaskStatus::overdue}),
        taskRow({.deadline = localAt("2026-03-06 08:00")}),
        taskRow({.deadline = localAt("2026-03-07 08:00")}),
        taskRow({.deadline = localAt("2026-03-01 08:00"), .status = TaskStatus::done}),
    };
    EXPECT_EQ(overdueTaskCount(tasks, now), 2);
    EXPECT_EQ(todayTodoCount(tasks, now), 3);
}
