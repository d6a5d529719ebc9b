#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Puts the process's local time zone at the IANA zone (through TZ) for the life of the
// object and puts the previous setting back afterwards; local date-times made meanwhile
// follow the zone's daylight-saving rules.
class ScopedLocalZone
{
public:
    explicit ScopedLocalZone(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ"))
    {
        switchTo(zone);
    }
    ~ScopedLocalZone()
    {
        if (m_had)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedLocalZone(const ScopedLocalZone &) = delete;
    ScopedLocalZone &operator=(const ScopedLocalZone &) = delete;

    // Moves to another zone while the object lives (the system's zone was changed).
    static void switchTo(const char *zone)
    {
        qputenv("TZ", zone);
        tzset();
    }

private:
    bool m_had;
    QByteArray m_previous;
};
