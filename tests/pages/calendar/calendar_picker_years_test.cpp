// The calendar card picker without a range, opened in December: its month arrows go on across
// the year's end both ways, it opens on a day of another year in that year, names the year in
// its title whenever it is not now's, and gives the day in the year shown.
#include "design_system/calendar_picker_model.h"

#include <gtest/gtest.h>

namespace {

// The screen's "now" of these cases: a Wednesday in the middle of December.
const QDateTime kDecemberNow(QDate(2026, 12, 16), QTime(9, 30));

// A picker in that mode over kDecemberNow (or `now`), started on `initial`.
void startYearsPicker(CalendarPickerModel &model, int mode, const QDateTime &initial, bool initialTimed,
                      const QDateTime &now = kDecemberNow)
{
    model.setNow(now);
    model.setMode(mode);
    model.setInitial(initial);
    model.setInitialTimed(initialTimed);
    model.start();
}

}  // namespace

TEST(CalendarPickerYearsTest, TheMonthArrowsCrossTheYearEndBothWays)
{
    CalendarPickerModel model;
    startYearsPicker(model, 0, QDateTime(), false);
    EXPECT_EQ(model.title(), QStringLiteral("12月16日 周三"));
    EXPECT_EQ(model.monthText(), QStringLiteral("12月"));
    EXPECT_TRUE(model.canGoForward());

    model.switchMonth(1);
    EXPECT_EQ(model.viewYear(), 2027);
    EXPECT_EQ(model.viewMonth(), 0);
    EXPECT_EQ(model.slideDir(), 1);
    EXPECT_EQ(model.title(), QStringLiteral("2027年1月16日 周六"));
    EXPECT_EQ(model.monthText(), QStringLiteral("2027年1月"));
    EXPECT_EQ(model.monthKey(), QStringLiteral("m2027-0"));
    EXPECT_EQ(model.todayDayIn(2027, 0), 0) << "today is not marked in next year's January";
    model.pickDay(5);
    EXPECT_EQ(model.result(), QDateTime(QDate(2027, 1, 5), QTime(23, 59, 59)));

    model.switchMonth(-1);
    EXPECT_EQ(model.viewYear(), 2026);
    EXPECT_EQ(model.viewMonth(), 11);
    EXPECT_EQ(model.slideDir(), -1);
    EXPECT_EQ(model.title(), QStringLiteral("12月5日 周六"));
    EXPECT_EQ(model.monthKey(), QStringLiteral("m11"));
    EXPECT_EQ(model.result(), QDateTime(QDate(2026, 12, 5), QTime(23, 59, 59)));

    // From January back into last December, seen from a January "now".
    startYearsPicker(model, 1, QDateTime(), false, QDateTime(QDate(2027, 1, 31), QTime(8, 0)));
    EXPECT_TRUE(model.canGoBack());
    model.switchMonth(-1);
    EXPECT_EQ(model.title(), QStringLiteral("2026年12月31日 周四"));
    EXPECT_EQ(model.result().date(), QDate(2026, 12, 31));
    // And on to February: the 31st becomes the month's last day.
    model.switchMonth(2);
    EXPECT_EQ(model.result().date(), QDate(2027, 2, 28));
    model.switchYear(1);
    EXPECT_EQ(model.result().date(), QDate(2028, 2, 28));
}

// A day confirmed without a change is the day that was there, with its time as the picker
// keeps it: the chosen hour and minute when timed, else the end of the day.
TEST(CalendarPickerYearsTest, ADayOfAnotherYearOpensInItsYearAndConfirmsUnchanged)
{
    struct Case
    {
        const char *name;
        int mode;
        QDateTime initial;
        bool initialTimed;
        QString title;
        QDateTime confirmed;
    };
    const Case cases[] = {
        {"next year's deadline at the end of the day", 0, QDateTime(QDate(2027, 1, 5), QTime(23, 59, 59)), true,
         QStringLiteral("2027年1月5日 周二"), QDateTime(QDate(2027, 1, 5), QTime(23, 59, 59))},
        {"next year's deadline with a time", 0, QDateTime(QDate(2027, 1, 5), QTime(14, 40)), true,
         QStringLiteral("2027年1月5日 周二"), QDateTime(QDate(2027, 1, 5), QTime(14, 40))},
        {"a day only, last year", 1, QDateTime(QDate(2025, 3, 3), QTime(0, 0)), false,
         QStringLiteral("2025年3月3日 周一"), QDateTime(QDate(2025, 3, 3), QTime(23, 59, 59))},
        {"29 February of a leap year", 1, QDateTime(QDate(2028, 2, 29), QTime(0, 0)), false,
         QStringLiteral("2028年2月29日 周二"), QDateTime(QDate(2028, 2, 29), QTime(23, 59, 59))},
        {"this year's day names no year", 1, QDateTime(QDate(2026, 11, 2), QTime(0, 0)), false,
         QStringLiteral("11月2日 周一"), QDateTime(QDate(2026, 11, 2), QTime(23, 59, 59))},
        {"a time of a day next year", 2, QDateTime(QDate(2027, 1, 5), QTime(9, 5)), true, QStringLiteral("09:05"),
         QDateTime(QDate(2027, 1, 5), QTime(9, 5))},
    };
    for (const Case &c : cases) {
        CalendarPickerModel model;
        startYearsPicker(model, c.mode, c.initial, c.initialTimed);
        EXPECT_EQ(model.viewYear(), c.initial.date().year()) << c.name;
        EXPECT_EQ(model.viewMonth(), c.initial.date().month() - 1) << c.name;
        EXPECT_EQ(model.title(), c.title) << c.name;
        EXPECT_EQ(model.result(), c.confirmed) << c.name;
    }
}

// The minute cards step by five: a time between them, confirmed with the cards left where they
// opened, stays as it was (to the second), and so does the text that shows it; another day
// keeps it too. Moving a card gives that card's time.
TEST(CalendarPickerYearsTest, ATimeBetweenTheMinuteCardsIsKeptWhileTheCardsAreNotMoved)
{
    struct Case
    {
        const char *name;
        int mode;
        QDateTime initial;
        QString timeText;
    };
    const Case cases[] = {
        {"a deadline at 14:43 next year", 0, QDateTime(QDate(2027, 1, 5), QTime(14, 43)), QStringLiteral("14:43")},
        {"a time at 09:58 with seconds", 2, QDateTime(QDate(2026, 12, 16), QTime(9, 58, 30)), QStringLiteral("09:58")},
    };
    for (const Case &c : cases) {
        CalendarPickerModel model;
        startYearsPicker(model, c.mode, c.initial, true);
        EXPECT_EQ(model.timeText(), c.timeText) << c.name;
        EXPECT_EQ(model.result(), c.initial) << c.name;
    }

    CalendarPickerModel model;
    startYearsPicker(model, 0, QDateTime(QDate(2027, 1, 5), QTime(14, 43)), true);
    model.pickDay(6);
    EXPECT_EQ(model.result(), QDateTime(QDate(2027, 1, 6), QTime(14, 43)));
    model.setMinuteIndex(model.minuteIndex() - 1);
    EXPECT_EQ(model.timeText(), QStringLiteral("14:40"));
    EXPECT_EQ(model.result(), QDateTime(QDate(2027, 1, 6), QTime(14, 40)));

    // A deadline without a time given one: the cards' time, as they show it.
    startYearsPicker(model, 0, QDateTime(QDate(2027, 1, 5), QTime(23, 59, 59)), false);
    model.toggleTimed();
    EXPECT_EQ(model.result(), QDateTime(QDate(2027, 1, 5), QTime(23, 55)));
    EXPECT_EQ(model.timeText(), QStringLiteral("23:55"));
}

TEST(CalendarPickerYearsTest, ADayPickedInAnotherYearKeepsThatYear)
{
    // Opened on next year's 5 January, the clerk picks the 20th: still next year's January.
    CalendarPickerModel model;
    startYearsPicker(model, 0, QDateTime(QDate(2027, 1, 5), QTime(17, 0)), true);
    model.pickDay(20);
    EXPECT_EQ(model.result(), QDateTime(QDate(2027, 1, 20), QTime(17, 0)));
    model.toggleTimed();
    EXPECT_EQ(model.pick().dateTime, QDateTime(QDate(2027, 1, 20), QTime(23, 59, 59)));
    EXPECT_FALSE(model.pick().timed);
}
