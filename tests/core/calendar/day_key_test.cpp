/*
 * Checks that parseDayKey takes only a zero-padded year-month-day text naming a real day, allows
 * blanks around it, and gives an empty optional for the other texts tried.
 */
#include "core/calendar/day_key.h"
#include "test_days.h"

#include <gtest/gtest.h>

TEST(DayKey, ParsesOnlyWholeKeysOfRealDays)
{
    struct Case
    {
        const char *text;
        QDate expected;  // invalid: refused
    };
    const Case cases[] = {
        {"2026-03-05", QDate(2026, 3, 5)},
        {"  2026-03-05\n", QDate(2026, 3, 5)},
        {"2028-02-29", QDate(2028, 2, 29)},
        {"2026-02-29", QDate()},
        {"2026-02-30", QDate()},
        {"2026-04-31", QDate()},
        {"2026-13-01", QDate()},
        {"2026-00-10", QDate()},
        {"2026-01-00", QDate()},
        {"2026-3-5", QDate()},
        {"2026-03-05T10:00", QDate()},
        {"2026/03/05", QDate()},
        {"", QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDate> parsed = parseDayKey(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.has_value(), c.expected.isValid());
        if (parsed && c.expected.isValid()) {
            EXPECT_EQ(*parsed, c.expected);
        }
    }
    // The year is in full-width digits, which must not pass as ASCII ones. It stands outside the
    // table because the table's texts are read as Latin-1.
    EXPECT_FALSE(parseDayKey(QStringLiteral("２０２６-03-05")));
}
