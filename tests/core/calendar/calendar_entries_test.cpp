/*
 * Checks how tasks, schedule records and duty records turn into day entries grouped by date. Each
 * test passes its input to monthEntryMap, whose three arguments are tasks, schedules and duties in
 * that order, and reads the result through entriesOn, which keeps insertion order, or through
 * dayEntries, which sorts one day by time. The record tests vary the JSON detail text and follow
 * its values into the entry.
 */
#include "core/calendar/calendar_entries.h"
#include "test_days.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(const char *date, int hour, int minute)
{
    return QDateTime(day(date), QTime(hour, minute));
}

CalendarTask task(qint64 id, const char *name, QDateTime deadline, const char *category = "任务",
                  TaskStatus status = TaskStatus::progress)
{
    return CalendarTask{id, QString::fromUtf8(name), deadline, status, QString::fromUtf8(category)};
}

// The record's own time is midnight, so an hour or minute other than zero in an entry can only
// have come from the detail text.
CalendarModuleItem record(qint64 id, const char *title, const char *date, const char *detail)
{
    return CalendarModuleItem{id, QString::fromUtf8(title), at(date, 0, 0), QString::fromUtf8(detail)};
}

QStringList titlesOf(const QList<DayEntry> &entries)
{
    QStringList titles;
    for (const DayEntry &entry : entries)
        titles.append(entry.title);
    return titles;
}

}  // namespace

TEST(MonthEntryMap, ListsTasksUnderTheirDeadlineDayInInputOrderAndDayEntriesSortsThemByTime)
{
    // The evening task is given before the morning one, so insertion order and time order differ.
    // The third deadline is the last second of March and must still count for the 31st.
    const DayEntryMap map = monthEntryMap({task(1, "晚报", at("2026-03-05", 18, 0), "", TaskStatus::done),
                                           task(2, "早会", at("2026-03-05", 9, 0), "会议"),
                                           task(3, "月底", QDateTime(day("2026-03-31"), QTime(23, 59, 59)))},
                                          {}, {});

    EXPECT_EQ(map.days(), (QList<QDate>{day("2026-03-05"), day("2026-03-31")}));
    EXPECT_EQ(titlesOf(map.entriesOn(day("2026-03-05"))), (QStringList{"晚报", "早会"}));
    const QList<DayEntry> sorted = dayEntries(map, day("2026-03-05"));
    ASSERT_EQ(titlesOf(sorted), (QStringList{"早会", "晚报"}));

    const DayEntry &evening = sorted[1];
    EXPECT_EQ(evening.kind, DayEntryKind::task);
    EXPECT_EQ(evening.id, 1);
    EXPECT_EQ(evening.at, at("2026-03-05", 18, 0));
    EXPECT_EQ(evening.subtitle, QStringLiteral("已完成"));
    // Task 1 was made with an empty category, so the label falls back to the general one, while
    // task 2 below shows its own category.
    EXPECT_EQ(evening.typeLabel(), QStringLiteral("任务"));
    EXPECT_FALSE(evening.isMine);
    EXPECT_EQ(evening.end, QString());
    EXPECT_EQ(sorted[0].subtitle, QStringLiteral("进行中"));
    EXPECT_EQ(sorted[0].typeLabel(), QStringLiteral("会议"));

    EXPECT_TRUE(dayEntries(map, day("2026-03-06")).isEmpty());
}

TEST(MonthEntryMap, AddsTasksThenSchedulesThenDutiesAndCountsEntriesPerMonth)
{
    const DayEntryMap map =
        monthEntryMap({task(1, "任务一", at("2026-04-01", 10, 0)), task(2, "去年", at("2025-12-31", 10, 0))},
                      {record(7, "出差", "2026-04-01", R"({"start":"8:00"})")},
                      {record(8, "值守", "2026-04-30", "{}"), record(9, "夜班", "2026-05-01", "")});

    const QList<DayEntry> first = map.entriesOn(day("2026-04-01"));
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].kind, DayEntryKind::task);
    EXPECT_EQ(first[1].kind, DayEntryKind::schedule);
    EXPECT_EQ(first[1].typeLabel(), QStringLiteral("行程"));
    EXPECT_EQ(first[1].category, QString());
    // Schedule 7 starts at 8:00 and task 1 at 10:00, so sorting puts the schedule first although
    // the map holds the task first.
    EXPECT_EQ(dayEntries(map, day("2026-04-01"))[0].id, 7);
    EXPECT_EQ(map.entriesOn(day("2026-04-30"))[0].typeLabel(), QStringLiteral("值班"));

    // Two entries on 1 April and one on the 30th make three; the duty of 1 May must not spill
    // over.
    EXPECT_EQ(monthTotalCount(map, 2026, 4), 3);
    EXPECT_EQ(monthTotalCount(map, 2026, 5), 1);
    EXPECT_EQ(monthTotalCount(map, 2025, 12), 1);
    EXPECT_EQ(monthTotalCount(map, 2026, 6), 0);
}

TEST(ModuleRecordEntries, ReadStartPersonPlaceAndEndFromTheDetail)
{
    struct Case
    {
        const char *detail;
        int hour;
        int minute;
        const char *subtitle;
        const char *end;
    };
    // A start counts only as a whole text of one or two hour digits, a colon and two minute
    // digits; otherwise the entry stays at 0:00. An empty person is left out together with the
    // separator, but a place of one blank is kept as it is. Numbers are read as text, so 42
    // becomes "42".
    const Case cases[] = {
        {R"({"start":"9:30","person":"张科长"})", 9, 30, "张科长", ""},
        {R"({"start":"14:05","person":"张科长","place":"三楼会议室","end":"16:00"})", 14, 5, "张科长 · 三楼会议室",
         "16:00"},
        {R"({"start":"9.30","place":"局机关"})", 0, 0, "局机关", ""},
        {R"({"start":"9:3"})", 0, 0, "", ""},
        {R"({"start":"109:30"})", 0, 0, "", ""},
        {R"({"start":"9:30\n"})", 0, 0, "", ""},
        {R"({"start":null,"person":"","place":" "})", 0, 0, " ", ""},
        {R"({"person":42,"end":1.5})", 0, 0, "42", "1.5"},
        {"", 0, 0, "", ""},
        {"not json", 0, 0, "", ""},
        {R"(["9:30"])", 0, 0, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.detail);
        const DayEntryMap map = monthEntryMap({}, {record(5, "会", "2026-03-05", c.detail)}, {});
        const QList<DayEntry> entries = map.entriesOn(day("2026-03-05"));
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].at, at("2026-03-05", c.hour, c.minute));
        EXPECT_EQ(entries[0].subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(entries[0].end, QString::fromUtf8(c.end));
    }
}

TEST(ModuleRecordEntries, StartPastMidnightMovesTheTimeButNotTheDay)
{
    // The hour may exceed 23: 25:15 is carried over as 1:15 on the following day.
    const CalendarModuleItem late = record(5, "夜间检查", "2026-03-05", R"({"start":"25:15"})");
    EXPECT_EQ(moduleDetailStart(late), (DetailStartTime{25, 15}));
    EXPECT_EQ(scheduleStartAt(late), at("2026-03-06", 1, 15));

    // The entry is filed under the record's own date, not the date of the computed start, so a
    // duty that begins after midnight stays on the 5th.
    const DayEntryMap map = monthEntryMap({}, {}, {late});
    EXPECT_EQ(map.days(), QList<QDate>{day("2026-03-05")});
}
