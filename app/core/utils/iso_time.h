#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A local date-time as the JSON documents carry it. QDateTime stops at milliseconds, while the
// stored texts may hold microseconds (times taken from a microsecond clock, or written by
// another device); the microseconds below the millisecond ride along so that a time read from
// a document is written back unchanged.
struct IsoTime
{
    QDateTime at;            // the instant to the millisecond
    int subMilliMicros = 0;  // 0..999: the microseconds below `at`'s millisecond

    IsoTime() = default;
    IsoTime(const QDateTime &at, int subMilliMicros = 0)  // NOLINT: a QDateTime is an IsoTime
        : at(at), subMilliMicros(subMilliMicros)
    {
    }

    static IsoTime fromEpochMicros(qint64 micros);
    qint64 toEpochMicros() const;
    bool isValid() const { return at.isValid(); }

    friend bool operator==(const IsoTime &a, const IsoTime &b)
    {
        return a.at == b.at && a.subMilliMicros == b.subMilliMicros;
    }
};

// The local time in ISO-8601 form without a zone: "yyyy-MM-ddTHH:mm:ss.zzz", followed by three
// more digits of microseconds when they are not zero. An invalid time gives "".
QString isoLocalText(const IsoTime &time);
QString isoLocalTextFromEpochMicros(qint64 micros);
// As above, with "" for no time (the JSON form of an absent date).
QString isoLocalTextOrEmpty(const std::optional<IsoTime> &time);

// Reads an ISO-8601 text: a date alone (local midnight), or a date and a time separated by "T"
// or a blank, with an optional fraction of a second (digits past the sixth are dropped) and an
// optional zone "Z" or numeric offset (the instant is then given in local time). Without a
// zone the text is local time; a local time that a daylight-saving change skips is read with
// the offset in force before the change. Any other text gives nothing.
std::optional<IsoTime> parseIsoTime(const QString &text);
