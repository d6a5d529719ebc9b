#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>

#include <bitset>
#include <optional>

// Unix time to local date-times and back, giving exactly what QDateTime::fromMSecsSinceEpoch
// and toMSecsSinceEpoch give, at a fraction of their cost.
//
// Qt 6.4 converts every local date-time through the C library (tzset(), which looks at
// /etc/localtime again on each call, then localtime_r or mktime): about 0.7 µs a value, most
// of the cost of reading a task row. A local date-time is stored as its wall-clock
// milliseconds and a status byte (valid, local, daylight time or not); across a stretch of
// time with one UTC offset only the milliseconds differ. So one real conversion at each end of
// a UTC day tells whether the day keeps one offset, and every other value of that day is
// derived from them. A day with a daylight-saving change, and any value that Qt does not
// represent that way, takes Qt's own conversion.

// The first two go through a cache of this thread (see LocalTimeCache); safe on any thread.
QDateTime localTimeFromMSecs(qint64 msecs);
qint64 msecsOfLocalTime(const QDateTime &time);

// The days seen so far and their offsets. It forgets them all a minute after it started
// keeping them, so that a change of the system's time zone is followed within a minute (Qt
// follows it at once).
class LocalTimeCache
{
public:
    // QDateTime::fromMSecsSinceEpoch(msecs) in local time.
    QDateTime fromMSecsSinceEpoch(qint64 msecs);
    // time.toMSecsSinceEpoch().
    qint64 toMSecsSinceEpoch(const QDateTime &time);

    // Forgets every day.
    void clear();
    // How many of the known UTC days keep one offset all day.
    int uniformDayCount() const;

private:
    struct Day
    {
        bool uniform = false;
        quint8 status = 0;
        qint64 offsetMs = 0;
    };

    const Day &day(qint64 index);
    void expireWhenOld();

    QHash<qint64, Day> m_days;
    // The day asked for last: rows often hold several times of one day.
    qint64 m_lastIndex = 0;
    std::optional<Day> m_last;
    // The status bytes of the days that keep one offset: what a local value can look like.
    std::bitset<256> m_localStatuses;
    // Runs from the first day kept.
    QElapsedTimer m_age;
    int m_callsSinceCheck = 0;
};
