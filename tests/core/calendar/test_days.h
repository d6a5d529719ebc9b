#pragma once

#include "core/calendar/day_key.h"

#include <QDate>
#include <QString>

#include <ostream>

// Readable failure output for the Qt values these tests compare.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QDate &day, std::ostream *out)
{
    *out << (day.isValid() ? dayKey(day).toStdString() : std::string("(invalid date)"));
}

// The day of a "YYYY-MM-DD" literal; an invalid date for a malformed one, which fails
// whatever it is compared with.
inline QDate day(const char *key)
{
    return parseDayKey(QString::fromLatin1(key)).value_or(QDate());
}
