/*
 * Does calendar arithmetic on date-times and builds the Chinese texts from it. Day counts rest on
 * daysBetween, which looks at dates only, and the numeric dates are composed from p2 through fmtMd
 * up to fmtDate and dayKey. whenText and relTimeText choose their wording by a chain of tests
 * whose order matters, as each one relies on the cases before it being gone. Each date is read in
 * its value's own time spec, so two values being compared should share one.
 */
#include "core/utils/date_utils.h"

#include <QTimeZone>

#include <array>

namespace {

// Two digits, zero-padded on the left; longer values are written in full.
QString p2(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// From 23:59 to 00:01 the next day counts as 1, although two minutes passed; the result is
// negative when to lies on an earlier day.
int daysBetween(const QDateTime &from, const QDateTime &to)
{
    return int(from.date().daysTo(to.date()));
}

}  // namespace

QDateTime startOfDay(const QDateTime &dateTime)
{
    const QDate day = dateTime.date();
    // The result keeps the input's time spec. A named zone and a fixed offset need their extra
    // data passed along; for local time and UTC the spec alone is enough.
    switch (dateTime.timeSpec()) {
    case Qt::TimeZone:
        return day.startOfDay(dateTime.timeZone());
    case Qt::OffsetFromUTC:
        return day.startOfDay(Qt::OffsetFromUTC, dateTime.offsetFromUtc());
    default:
        return day.startOfDay(dateTime.timeSpec());
    }
}

bool isSameDay(const QDateTime &a, const QDateTime &b)
{
    return a.date() == b.date();
}

bool isBeforeToday(const QDateTime &date, const QDateTime &now)
{
    return date.date() < now.date();
}

int daysUntil(const QDateTime &date, const QDateTime &now)
{
    return daysBetween(now, date);
}

int overdueDays(const QDateTime &deadline, const QDateTime &now)
{
    return daysBetween(deadline, now);
}

QDateTime mondayOfWeek(const QDateTime &date)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Sunday goes back 6 days and a Monday
    // stays.
    return startOfDay(date.addDays(1 - date.date().dayOfWeek()));
}

bool isEndOfDay(const QDateTime &dateTime)
{
    const QTime time = dateTime.time();
    return time.hour() == 23 && time.minute() == 59 && time.second() == 59;
}

QString fmtPickerCN(const QDateTime &dateTime, bool withTime)
{
    QString text = QStringLiteral("%1月%2日").arg(dateTime.date().month()).arg(dateTime.date().day());
    if (withTime)
        text += QLatin1Char(' ') + dateTime.time().toString(QStringLiteral("HH:mm"));
    return text;
}

QString fmtPickerCN(const QDateTime &dateTime, bool withTime, const QDateTime &now)
{
    const QString text = fmtPickerCN(dateTime, withTime);
    const int year = dateTime.date().year();
    return year == now.date().year() ? text : QStringLiteral("%1年").arg(year) + text;
}

QString weekdayCn(const QDate &date)
{
    static const std::array<QString, 7> names{QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
                                              QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"),
                                              QStringLiteral("周日")};
    // An invalid date has weekday 0 and gives an empty text instead of an index outside the array.
    const int weekday = date.dayOfWeek();
    return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : QString();
}

QString weekdayCn(const QDateTime &date)
{
    return weekdayCn(date.date());
}

QString fmtMd(const QDate &date)
{
    return p2(date.month()) + QLatin1Char('-') + p2(date.day());
}

QString fmtMd(const QDateTime &date)
{
    return fmtMd(date.date());
}

QString fmtDate(const QDateTime &date)
{
    return fmtMd(date) + QLatin1Char(' ') + weekdayCn(date);
}

// With the year padded to four digits, keys of years 0 to 9999 sort as text in date order.
QString dayKey(const QDate &date)
{
    return QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')) + QLatin1Char('-') + fmtMd(date);
}

QString dayKey(const QDateTime &date)
{
    return dayKey(date.date());
}

QString whenText(const QDateTime &deadline, const QDateTime &now)
{
    if (isBeforeToday(deadline, now))
        return QStringLiteral("超期 %1 天").arg(overdueDays(deadline, now));
    // Past days have returned above, so the count is 0 or more here, and 0 means today.
    const int days = daysUntil(deadline, now);
    if (days != 0)
        return QStringLiteral("剩 %1 天").arg(days);
    if (isEndOfDay(deadline))
        return QStringLiteral("今天");
    return p2(deadline.time().hour()) + QLatin1Char(':') + p2(deadline.time().minute()) + QStringLiteral(" 前");
}

QString relTimeText(const QDateTime &time, const QDateTime &now)
{
    // Elapsed time is measured between instants; days are counted between calendar dates.
    const qint64 elapsedMs = time.msecsTo(now);
    const qint64 minutes = elapsedMs / 60'000;  // truncates toward zero
    // A time after now gives a negative count and also reads as just now.
    if (minutes < 1)
        return QStringLiteral("刚刚");
    // Tested before the calendar day, so 23:50 seen at 00:10 reads as 20 minutes ago and not as
    // yesterday.
    if (minutes < 60)
        return QStringLiteral("%1 分钟前").arg(minutes);
    if (isSameDay(time, now))
        return QStringLiteral("%1 小时前").arg(elapsedMs / 3'600'000);
    // The same day is already handled, so 23:00 seen at 01:00 gives 1 and reads as yesterday,
    // though only two hours passed.
    const int days = daysBetween(time, now);
    if (days == 1)
        return QStringLiteral("昨天");
    // Covers 2 to 6 days; from 7 on the date itself is shown, with its year when that differs from
    // now's.
    if (days < 7)
        return QStringLiteral("%1 天前").arg(days);
    if (time.date().year() == now.date().year())
        return fmtMd(time);
    return QString::number(time.date().year()) + QLatin1Char('-') + fmtMd(time);
}
