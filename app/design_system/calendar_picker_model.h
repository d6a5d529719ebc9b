#pragma once

#include "app_export.h"

#include "design_system/calendar_pick.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The state of one open calendar card picker: the month shown, the selected day, whether a
// time is chosen and the hour and minute cards. Set mode, initial, initialTimed and now (the
// screen's "now": it marks today, and the year a title leaves unnamed) and call start();
// result() gives the confirmed moment.
//
// The picker opens on the initial day in its own year (today without one), its month arrows
// go on across the year's end both ways, the title names the year of a day outside now's
// year, and the result is built in the year shown: a day confirmed without a change is the
// day it opened on, and a time the hour and minute cards were not moved from is the time it
// opened with, to the second. With a range (setRange) it moves only from the first to the last day,
// opens on the initial day brought into the range, offers only the days inside it, and so
// can only give a day inside it; its titles always name the year.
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
    // The month shown: "3月", or "2027年1月" when the year is to be named.
    Q_PROPERTY(QString monthText READ monthText NOTIFY changed)
    // The object name of the month label: "m" and the month (0 to 11), with the year before
    // the month when the year is named ("m2027-0").
    Q_PROPERTY(QString monthKey READ monthKey NOTIFY changed)
    Q_PROPERTY(bool ranged READ ranged NOTIFY changed)
    Q_PROPERTY(int viewYear READ viewYear NOTIFY changed)
    Q_PROPERTY(int selYear READ selYear NOTIFY changed)
    // Whether the month before or after the shown one (and the year) can be shown.
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)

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
    QString monthText() const;
    QString monthKey() const;

    bool ranged() const { return m_first.isValid() && m_last.isValid(); }
    int viewYear() const { return m_viewYear; }
    int selYear() const { return m_selYear; }
    bool canGoBack() const;
    bool canGoForward() const;
    // The days that can be picked, from the first to the last day (their local days count);
    // clearRange() lifts the limit. Both take effect at the next start().
    Q_INVOKABLE void setRange(const QDateTime &first, const QDateTime &last);
    Q_INVOKABLE void clearRange();
    // The grid, today's day, and the first and last day that can be picked of a month (0 to
    // 11) of a year; a month wholly outside the range has no day to pick (first > last).
    Q_INVOKABLE QVariantList cellsIn(int year, int month) const;
    Q_INVOKABLE int todayDayIn(int year, int month) const;
    Q_INVOKABLE int firstDayIn(int year, int month) const;
    Q_INVOKABLE int lastDayIn(int year, int month) const;

    Q_INVOKABLE void start();
    // A month back or on (across the year's end), the selected day moving along.
    Q_INVOKABLE void switchMonth(int delta);
    // A year back or on, the same way.
    Q_INVOKABLE void switchYear(int delta);
    Q_INVOKABLE void pickDay(int day);
    Q_INVOKABLE void toggleTimed();
    Q_INVOKABLE QDateTime result() const;

    CalendarCardPick pick() const;

signals:
    void changed();

private:
    // The shown month as year * 12 + month (0 to 11).
    int viewSerial() const { return m_viewYear * 12 + m_viewMonth; }
    void showSerial(int serial, int direction);
    QDate selectedDate() const;
    // The first and last day that can be picked: the range's, else the calendar's own ends.
    QDate firstPickable() const;
    QDate lastPickable() const;
    // The time the result takes when timed: the hour and minute cards', or the initial's own
    // time while the cards are where they opened.
    QTime pickedTime() const;
    // Whether the titles name the year of `year`: always with a range, else outside now's year.
    bool namesYear(int year) const;

    CalendarCardMode m_mode = CalendarCardMode::full;
    QDateTime m_initial;
    bool m_initialTimed = false;
    QDateTime m_now;
    QDate m_first;
    QDate m_last;
    int m_viewYear = 0;
    int m_selYear = 0;
    int m_viewMonth = 0;
    int m_selMonth = 0;
    int m_selDay = 1;
    int m_slideDir = 0;
    bool m_timed = false;
    int m_hour = 9;
    int m_minuteIndex = 0;
    QTime m_keptTime;
    int m_keptHour = 0;
    int m_keptMinuteIndex = 0;
};
