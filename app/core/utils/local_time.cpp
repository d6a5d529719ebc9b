#include "core/utils/local_time.h"

#include <cstring>

namespace {

constexpr qint64 kDayMs = 86'400'000;
// Past this many milliseconds from the epoch either way, Qt is asked directly.
constexpr qint64 kLimitMs = qint64(1) << 52;
constexpr qint64 kForgetAfterMs = 60'000;
constexpr int kCallsPerAgeCheck = 256;
constexpr qsizetype kMostDays = 40'000;

static_assert(sizeof(QDateTime) == sizeof(quint64), "a QDateTime is one machine word");

qint64 floorDiv(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

// The stored form of a date-time, or of one to build: a short local value keeps its
// wall-clock milliseconds above a status byte.
quint64 wordOf(const QDateTime &time)
{
    quint64 word;
    std::memcpy(&word, static_cast<const void *>(&time), sizeof word);
    return word;
}

QDateTime fromWord(quint64 word)
{
    QDateTime time;  // short and empty: nothing to release when overwritten
    std::memcpy(static_cast<void *>(&time), &word, sizeof word);
    return time;
}

quint64 wordFor(qint64 wallClockMs, quint8 status)
{
    return (quint64(wallClockMs) << 8) | status;
}

qint64 wallClockMsOf(const QDateTime &time)
{
    static const qint64 epochDay = QDate(1970, 1, 1).toJulianDay();
    return (time.date().toJulianDay() - epochDay) * kDayMs + time.time().msecsSinceStartOfDay();
}

LocalTimeCache &threadCache()
{
    thread_local LocalTimeCache cache;
    return cache;
}

}  // namespace

QDateTime localTimeFromMSecs(qint64 msecs)
{
    return threadCache().fromMSecsSinceEpoch(msecs);
}

qint64 msecsOfLocalTime(const QDateTime &time)
{
    return threadCache().toMSecsSinceEpoch(time);
}

void LocalTimeCache::clear()
{
    m_last.reset();
    m_days.clear();
    m_localStatuses.reset();
}

int LocalTimeCache::uniformDayCount() const
{
    int count = 0;
    for (const Day &day : m_days)
        count += day.uniform ? 1 : 0;
    return count;
}

void LocalTimeCache::expireWhenOld()
{
    if (++m_callsSinceCheck < kCallsPerAgeCheck)
        return;
    m_callsSinceCheck = 0;
    if (m_age.isValid() && m_age.hasExpired(kForgetAfterMs))
        clear();
}

const LocalTimeCache::Day &LocalTimeCache::day(qint64 index)
{
    if (m_last && m_lastIndex == index)
        return *m_last;
    const auto known = m_days.constFind(index);
    if (known != m_days.constEnd()) {
        m_lastIndex = index;
        m_last = *known;
        return *m_last;
    }
    if (m_days.isEmpty() || m_days.size() >= kMostDays) {
        clear();
        m_age.start();
    }
    // The day keeps one offset when both of its ends are stored exactly as the offset of its
    // first moment predicts (no daylight-saving change between them; no day has two).
    const qint64 first = index * kDayMs;
    const qint64 last = first + kDayMs - 1;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(first);
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(last);
    Day day;
    day.status = quint8(wordOf(start) & 0xff);
    day.offsetMs = wallClockMsOf(start) - first;
    day.uniform = start.isValid() && wordOf(start) == wordFor(first + day.offsetMs, day.status)
                  && wordOf(end) == wordFor(last + day.offsetMs, day.status);
    if (day.uniform)
        m_localStatuses.set(day.status);
    m_days.insert(index, day);
    m_lastIndex = index;
    m_last = day;
    return *m_last;
}

QDateTime LocalTimeCache::fromMSecsSinceEpoch(qint64 msecs)
{
    if (msecs <= -kLimitMs || msecs >= kLimitMs)
        return QDateTime::fromMSecsSinceEpoch(msecs);
    expireWhenOld();
    const Day &known = day(floorDiv(msecs, kDayMs));
    if (!known.uniform)
        return QDateTime::fromMSecsSinceEpoch(msecs);
    return fromWord(wordFor(msecs + known.offsetMs, known.status));
}

qint64 LocalTimeCache::toMSecsSinceEpoch(const QDateTime &time)
{
    const quint64 word = wordOf(time);
    const qint64 wallClockMs = qint64(word) >> 8;
    const quint8 status = quint8(word & 0xff);
    if (wallClockMs <= -kLimitMs || wallClockMs >= kLimitMs)
        return time.toMSecsSinceEpoch();
    // Anything but a short local value (UTC, a fixed offset, a zone, an invalid value).
    if (m_localStatuses.any() && !m_localStatuses.test(status))
        return time.toMSecsSinceEpoch();
    expireWhenOld();
    // The UTC day lies within a day of the wall-clock one: try the three. Only a value stored
    // exactly as that day's values are (same status: local, valid, the same daylight-saving
    // state) is read from the offset; a UTC or fixed-offset value, or one of a day with a
    // change, goes to Qt.
    const qint64 wallClockDay = floorDiv(wallClockMs, kDayMs);
    for (const qint64 index : {wallClockDay, wallClockDay - 1, wallClockDay + 1}) {
        const Day &known = day(index);
        if (!known.uniform || known.status != status)
            continue;
        const qint64 msecs = wallClockMs - known.offsetMs;
        if (floorDiv(msecs, kDayMs) == index)
            return msecs;
    }
    return time.toMSecsSinceEpoch();
}
