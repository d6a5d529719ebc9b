#include "core/utils/iso_time.h"

#include "core/utils/local_time.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

constexpr qint64 kMillisPerDay = 86'400'000;
// The Julian day of 1970-01-01.
constexpr qint64 kEpochJulianDay = 2'440'588;

qint64 floorDivide(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString yearText(int year)
{
    if (year >= 0 && year <= 9999)
        return padded(year, 4);
    // Expanded form of years outside 0..9999: a sign and six digits.
    return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + padded(std::abs(year), 6);
}

qint64 wallClockMs(const QDate &date, const QTime &time)
{
    return (date.toJulianDay() - kEpochJulianDay) * kMillisPerDay + time.msecsSinceStartOfDay();
}

// The local date-time of a wall-clock reading through the cached offsets, when the offset
// at it holds a day either side (so the reading is neither skipped nor repeated); nothing
// otherwise. Qt reads each value through the C library, which costs a first pull of
// thousands of records most of its decoding.
std::optional<QDateTime> cachedLocalDateTime(const QDate &date, const QTime &time)
{
    const qint64 wall = wallClockMs(date, time);
    const QDateTime probe = localTimeFromMSecs(wall);
    if (!probe.isValid())
        return std::nullopt;
    const qint64 offset = wallClockMs(probe.date(), probe.time()) - wall;
    const qint64 instant = wall - offset;
    const QDateTime local = localTimeFromMSecs(instant);
    if (!local.isValid() || local.date() != date || local.time() != time)
        return std::nullopt;
    for (const qint64 around : {instant - kMillisPerDay, instant + kMillisPerDay}) {
        const QDateTime other = localTimeFromMSecs(around);
        if (!other.isValid() || wallClockMs(other.date(), other.time()) - around != offset)
            return std::nullopt;
    }
    return local;
}

// The local date-time of a wall-clock reading; a reading inside a spring-forward gap is taken
// with the offset in force a day earlier, which moves it past the gap.
QDateTime localDateTime(const QDate &date, const QTime &time)
{
    if (const std::optional<QDateTime> cached = cachedLocalDateTime(date, time))
        return *cached;
    QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local;
    const qint64 wallAsUtc = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const int offsetBefore = QDateTime::fromMSecsSinceEpoch(wallAsUtc - kMillisPerDay).offsetFromUtc();
    return QDateTime::fromMSecsSinceEpoch(wallAsUtc - qint64(offsetBefore) * 1000);
}

const QRegularExpression &isoPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([+-]\d{6}|\d{4})-?(\d\d)-?(\d\d))"                     // date
                       R"((?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"  // time, fraction
                       R"((Z|([+-])(\d\d)(?::?(\d\d))?)?)?$)"));                   // zone
    return pattern;
}

int capturedInt(const QRegularExpressionMatch &match, int group)
{
    return match.captured(group).isEmpty() ? 0 : match.captured(group).toInt();
}

}  // namespace

IsoTime IsoTime::fromEpochMicros(qint64 micros)
{
    const qint64 millis = floorDivide(micros, 1000);
    return IsoTime(QDateTime::fromMSecsSinceEpoch(millis), int(micros - millis * 1000));
}

qint64 IsoTime::toEpochMicros() const
{
    return at.toMSecsSinceEpoch() * 1000 + subMilliMicros;
}

QString isoLocalText(const IsoTime &time)
{
    if (!time.isValid())
        return {};
    const QDateTime local = time.at.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    if (d.year() < 0 || d.year() > 9999) {
        QString text = yearText(d.year()) + QLatin1Char('-') + padded(d.month(), 2) + QLatin1Char('-')
                       + padded(d.day(), 2) + QLatin1Char('T') + padded(t.hour(), 2) + QLatin1Char(':')
                       + padded(t.minute(), 2) + QLatin1Char(':') + padded(t.second(), 2) + QLatin1Char('.')
                       + padded(t.msec(), 3);
        if (time.subMilliMicros != 0)
            text += padded(time.subMilliMicros, 3);
        return text;
    }
    // Written digit by digit: the documents hold five of these for each of thousands of
    // records, and number formatting through QString::arg is many times slower.
    char16_t buffer[26];
    const auto put = [&buffer](int at, int value, int width) {
        for (int i = at + width - 1; i >= at; --i, value /= 10)
            buffer[i] = char16_t(u'0' + value % 10);
    };
    struct Field
    {
        int value;
        int width;
        char16_t after;  // 0: none
    };
    const Field fields[] = {{d.year(), 4, u'-'},   {d.month(), 2, u'-'},  {d.day(), 2, u'T'}, {t.hour(), 2, u':'},
                            {t.minute(), 2, u':'}, {t.second(), 2, u'.'}, {t.msec(), 3, 0}};
    int size = 0;
    for (const Field &field : fields) {
        put(size, field.value, field.width);
        size += field.width;
        if (field.after != 0)
            buffer[size++] = field.after;
    }
    if (time.subMilliMicros != 0) {
        put(size, time.subMilliMicros, 3);
        size += 3;
    }
    return QString(reinterpret_cast<const QChar *>(buffer), size);
}

QString isoLocalTextFromEpochMicros(qint64 micros)
{
    return isoLocalText(IsoTime::fromEpochMicros(micros));
}

QString isoLocalTextOrEmpty(const std::optional<IsoTime> &time)
{
    return time ? isoLocalText(*time) : QString();
}

namespace {

// The value of the ASCII digits text[from, from + count), or -1 when one is not a digit.
int digitsAt(const QString &text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The form the documents are written in, "yyyy-MM-ddTHH:mm:ss.zzz" with or without three more
// digits, read without the pattern: a first pull reads five of them for each of thousands of
// records. Nothing when the text has another form; the pattern reads it then.
std::optional<std::optional<IsoTime>> parseWrittenForm(const QString &text)
{
    if (text.size() != 23 && text.size() != 26)
        return std::nullopt;
    const auto at = [&text](int i, char16_t c) { return text[i].unicode() == c; };
    if (!at(4, u'-') || !at(7, u'-') || !(at(10, u'T') || at(10, u' ')) || !at(13, u':') || !at(16, u':')
        || !at(19, u'.'))
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    const int fraction = digitsAt(text, 20, int(text.size()) - 20);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || fraction < 0)
        return std::nullopt;
    const int fractionMicros = text.size() == 23 ? fraction * 1000 : fraction;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, fractionMicros / 1000);
    if (!date.isValid() || !time.isValid())
        return std::optional<IsoTime>();
    const QDateTime local = localDateTime(date, time);
    if (!local.isValid())
        return std::optional<IsoTime>();
    return std::optional<IsoTime>(IsoTime(local, fractionMicros % 1000));
}

}  // namespace

std::optional<IsoTime> parseIsoTime(const QString &text)
{
    if (const std::optional<std::optional<IsoTime>> written = parseWrittenForm(text))
        return *written;
    const QRegularExpressionMatch match = isoPattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;

    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const int hour = capturedInt(match, 4);
    const int minute = capturedInt(match, 5);
    const int second = capturedInt(match, 6);
    // Six digits of the fraction are microseconds; later digits are dropped.
    const int fractionMicros = match.captured(7).leftJustified(6, QLatin1Char('0'), true).toInt();
    const QTime time(hour, minute, second, fractionMicros / 1000);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    QDateTime at;
    if (match.captured(8).isEmpty()) {
        at = localDateTime(date, time);
    } else {
        int offsetSeconds = 0;
        if (match.captured(8) != QLatin1String("Z")) {
            const int offsetHours = capturedInt(match, 10);
            const int offsetMinutes = capturedInt(match, 11);
            if (offsetHours > 23 || offsetMinutes > 59)
                return std::nullopt;
            offsetSeconds =
                (offsetHours * 3600 + offsetMinutes * 60) * (match.captured(9) == QLatin1String("-") ? -1 : 1);
        }
        const qint64 wallAsUtc = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
        at = QDateTime::fromMSecsSinceEpoch(wallAsUtc - qint64(offsetSeconds) * 1000);
    }
    if (!at.isValid())
        return std::nullopt;
    return IsoTime(at, fractionMicros % 1000);
}
