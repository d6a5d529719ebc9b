#include "core/calendar/day_key.h"

#include <QRegularExpression>

std::optional<QDate> parseDayKey(const QString &text)
{
    // [0-9] rather than \d: Qt's \d also matches full-width and other Unicode digits; \z
    // rather than $, which would let a trailing line break through.
    static const QRegularExpression shape(QStringLiteral("\\A([0-9]{4})-([0-9]{2})-([0-9]{2})\\z"));
    const QRegularExpressionMatch match = shape.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || date.month() != month || date.day() != day)
        return std::nullopt;
    return date;
}
