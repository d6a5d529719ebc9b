// The calendar card picker with a range: it moves across years between the first and the
// last day, opens on the initial day brought into the range, and neither offers nor gives a
// day outside it.
#include "design_system/calendar_picker_model.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kRangeNow(QDate(2026, 3, 4), QTime(10, 30));

QDateTime pickerMidnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

// A date-only picker from `first` to `last`, started on `initial`.
void startRanged(CalendarPickerModel &model, const QDateTime &initial, const QDateTime &first, const QDateTime &last)
{
    model.setNow(kRangeNow);
    model.setMode(1);
    model.setRange(first, last);
    model.setInitial(initial);
    model.start();
}

}  // namespace

TEST(CalendarPickerRangeTest, ItOpensOnTheInitialDayOfAnyYearBroughtIntoTheRange)
{
    struct Case
    {
        QDateTime initial;
        QDate opened;
    };
    const QDateTime first = pickerMidnight(2020, 1, 1);
    const QDateTime last = pickerMidnight(2035, 1, 1);
    const Case cases[] = {
        {pickerMidnight(2024, 5, 1), QDate(2024, 5, 1)},  // another year keeps its year
        {pickerMidnight(2030, 1, 2), QDate(2030, 1, 2)},
        {pickerMidnight(2019, 12, 31), QDate(2020, 1, 1)},  // before the range: its first day
        {pickerMidnight(2040, 6, 6), QDate(2035, 1, 1)},    // after it: its last day
        {QDateTime(), QDate(2026, 3, 4)},                   // none: today
    };
    for (const Case &c : cases) {
        CalendarPickerModel model;
        startRanged(model, c.initial, first, last);
        EXPECT_EQ(model.selYear(), c.opened.year()) << c.initial.toString().toStdString();
        EXPECT_EQ(model.viewYear(), c.opened.year());
        EXPECT_EQ(model.viewMonth(), c.opened.month() - 1);
        EXPECT_EQ(model.result().date(), c.opened);
    }
}

TEST(CalendarPickerRangeTest, MonthsAndYearsTurnAcrossYearsButStopAtTheEnds)
{
    CalendarPickerModel model;
    startRanged(model, pickerMidnight(2026, 12, 31), pickerMidnight(2020, 1, 1), pickerMidnight(2035, 1, 1));
    model.switchMonth(1);
    EXPECT_EQ(model.viewYear(), 2027);
    EXPECT_EQ(model.viewMonth(), 0);
    EXPECT_EQ(model.result().date(), QDate(2027, 1, 31));
    model.switchYear(3);
    EXPECT_EQ(model.result().date(), QDate(2030, 1, 31));
    model.pickDay(2);
    EXPECT_EQ(model.result().date(), QDate(2030, 1, 2));
    EXPECT_EQ(model.title(), QStringLiteral("2030年1月2日 周三"));

    // The last month is 2035-01, whose only day is the 1st.
    model.switchYear(10);
    EXPECT_EQ(model.viewYear(), 2035);
    EXPECT_EQ(model.viewMonth(), 0);
    EXPECT_FALSE(model.canGoForward());
    EXPECT_EQ(model.result().date(), QDate(2035, 1, 1));
    model.switchMonth(1);
    EXPECT_EQ(model.viewYear(), 2035);
    model.pickDay(15);
    EXPECT_EQ(model.result().date(), QDate(2035, 1, 1)) << "a day past the range is not taken";
    EXPECT_EQ(model.lastDayIn(2035, 0), 1);

    model.switchYear(-30);
    EXPECT_EQ(model.viewYear(), 2020);
    EXPECT_EQ(model.viewMonth(), 0);
    EXPECT_FALSE(model.canGoBack());
}

TEST(CalendarPickerRangeTest, AStartInsideAMonthFadesTheDaysBeforeIt)
{
    // The end of an absence from the 10th on.
    CalendarPickerModel model;
    startRanged(model, pickerMidnight(2026, 3, 10), pickerMidnight(2026, 3, 10), pickerMidnight(2035, 1, 1));
    EXPECT_EQ(model.firstDayIn(2026, 2), 10);
    EXPECT_GT(model.firstDayIn(2026, 1), model.lastDayIn(2026, 1)) << "February has no day to pick";
    EXPECT_EQ(model.firstDayIn(2026, 3), 1);
    model.pickDay(9);
    EXPECT_EQ(model.result().date(), QDate(2026, 3, 10));
    model.pickDay(11);
    EXPECT_EQ(model.result().date(), QDate(2026, 3, 11));
    model.switchMonth(-1);
    EXPECT_EQ(model.viewMonth(), 2) << "no month before the first day's";
}

TEST(CalendarPickerRangeTest, ClearingTheRangeLiftsItsLimitsAndItsNamedYear)
{
    CalendarPickerModel model;
    model.setNow(kRangeNow);
    model.setMode(1);
    model.setRange(pickerMidnight(2020, 1, 1), pickerMidnight(2035, 1, 1));
    model.clearRange();
    model.setInitial(pickerMidnight(2040, 7, 8));
    model.start();
    EXPECT_FALSE(model.ranged());
    EXPECT_EQ(model.result().date(), QDate(2040, 7, 8));
    model.switchMonth(12);
    EXPECT_EQ(model.result().date(), QDate(2041, 7, 8));
    // Back in now's year, the title names no year.
    model.switchYear(-15);
    EXPECT_EQ(model.title(), QStringLiteral("7月8日 周三"));
}
