#pragma once

#include "app_export.h"

#include "design_system/calendar_pick.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The state of one open calendar card picker: the month shown, the selected day, whether a
// time is chosen and the hour and minute cards. Set mode, initial, initialTimed (and now, in
// tests) and call start(); result() gives the confirmed moment.
class LEDRA_APP_EXPORT CalendarPickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(QDateTime initial READ initial WRITE setInitial NOTIFY changed)
    Q_PROPERTY(bool initialTimed READ initialTimed WRITE setInitialTimed NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY changed)
    Q_PROPERTY(int viewMonth READ viewMonth NOTIFY changed)
    Q_PROPERTY(int selMonth READ selMonth NOTIFY changed)
    Q_PROPERTY(int selDay READ selDay NOTIFY changed)
    Q_PROPERTY(int slideDir READ slideDir NOTIFY changed)
    Q_PROPERTY(bool timed READ timed NOTIFY changed)
    Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY changed)
    Q_PROPERTY(int minuteIndex READ minuteIndex WRITE setMinuteIndex NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)
    Q_PROPERTY(int todayDay READ todayDay NOTIFY changed)

public:
    explicit CalendarPickerModel(QObject *parent = nullptr);

    int mode() const { return int(m_mode); }
    void setMode(int mode);
    QDateTime initial() const { return m_initial; }
    void setInitial(const QDateTime &initial);
    bool initialTimed() const { return m_initialTimed; }
    void setInitialTimed(bool timed);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);

    int viewMonth() const { return m_viewMonth; }
    int selMonth() const { return m_selMonth; }
    int selDay() const { return m_selDay; }
    int slideDir() const { return m_slideDir; }
    bool timed() const { return m_timed; }
    int hour() const { return m_hour; }
    void setHour(int hour);
    int minuteIndex() const { return m_minuteIndex; }
    void setMinuteIndex(int index);
    QString title() const;
    QString timeText() const;
    // The 42 day numbers of the month shown, 0 for a blank.
    QVariantList cells() const;
    // Today's day when the month shown is today's month, else 0.
    int todayDay() const;
    // The same for any month (0 to 11) of the picker's year: the grid that is leaving during
    // a month switch keeps showing its own month.
    Q_INVOKABLE QVariantList cellsOf(int month) const;
    Q_INVOKABLE int todayDayOf(int month) const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void switchMonth(int delta);
    Q_INVOKABLE void pickDay(int day);
    Q_INVOKABLE void toggleTimed();
    Q_INVOKABLE QDateTime result() const;

    CalendarCardPick pick() const;

signals:
    void changed();

private:
    CalendarCardMode m_mode = CalendarCardMode::full;
    QDateTime m_initial;
    bool m_initialTimed = false;
    QDateTime m_now;
    int m_viewMonth = 0;
    int m_selMonth = 0;
    int m_selDay = 1;
    int m_slideDir = 0;
    bool m_timed = false;
    int m_hour = 9;
    int m_minuteIndex = 0;
};
