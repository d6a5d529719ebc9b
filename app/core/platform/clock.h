#pragma once

#include <QDateTime>
#include <QtGlobal>

// The source of "now". Everything that looks at the current time takes a Clock so that
// tests can fix it.
class Clock
{
public:
    virtual ~Clock() = default;
    // Microseconds since the Unix epoch.
    virtual qint64 nowMicros() const = 0;

    qint64 nowMillis() const { return nowMicros() / 1000; }
    // The current local date-time (millisecond precision).
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMillis()); }
};

// The wall clock of the machine.
class SystemClock final : public Clock
{
public:
    qint64 nowMicros() const override;
};

// A clock that stands still until it is moved; for tests and benchmarks.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(qint64 micros = 0) : m_micros(micros) {}
    explicit FixedClock(const QDateTime &at) : m_micros(at.toMSecsSinceEpoch() * 1000) {}

    qint64 nowMicros() const override { return m_micros; }
    void setMicros(qint64 micros) { m_micros = micros; }
    void setNow(const QDateTime &at) { m_micros = at.toMSecsSinceEpoch() * 1000; }
    void advanceMillis(qint64 ms) { m_micros += ms * 1000; }

private:
    qint64 m_micros;
};

// The process-wide wall clock.
const Clock &systemClock();
