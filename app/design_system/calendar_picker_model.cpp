#include "design_system/calendar_picker_model.h"

#include <algorithm>

CalendarPickerModel::CalendarPickerModel(QObject *parent) : QObject(parent) {}

void CalendarPickerModel::setMode(int mode)
{
    m_mode = static_cast<CalendarCardMode>(std::clamp(mode, 0, 2));
    emit changed();
}

void CalendarPickerModel::setInitial(const QDateTime &initial)
{
    m_initial = initial;
    emit changed();
}

void CalendarPickerModel::setInitialTimed(bool timed)
{
    m_initialTimed = timed;
    emit changed();
}

void CalendarPickerModel::setNow(const QDateTime &now)
{
    m_now = now;
    emit changed();
}

void CalendarPickerModel::start()
{
    if (!m_now.isValid())
        m_now = QDateTime::currentDateTime();
    const CalendarPickerStart start = calendarPickerStart(m_mode, m_initial, m_initialTimed, m_now);
    m_viewMonth = m_selMonth = start.viewMonth;
    m_selDay = start.selDay;
    m_hour = start.hour;
    m_minuteIndex = start.minuteIndex;
    m_timed = start.timed;
    m_slideDir = 0;
    emit changed();
}

void CalendarPickerModel::setHour(int hour)
{
    const int clamped = std::clamp(hour, 0, 23);
    if (clamped == m_hour)
        return;
    m_hour = clamped;
    emit changed();
}

void CalendarPickerModel::setMinuteIndex(int index)
{
    const int clamped = std::clamp(index, 0, 11);
    if (clamped == m_minuteIndex)
        return;
    m_minuteIndex = clamped;
    emit changed();
}

QString CalendarPickerModel::title() const
{
    if (m_mode == CalendarCardMode::timeOnly)
        return timeText();
    return pickerDayTitle(m_selMonth, m_selDay, m_now);
}

QString CalendarPickerModel::timeText() const
{
    return QStringLiteral("%1:%2").arg(m_hour, 2, 10, QLatin1Char('0')).arg(m_minuteIndex * 5, 2, 10, QLatin1Char('0'));
}

QVariantList CalendarPickerModel::cells() const
{
    return cellsOf(m_viewMonth);
}

int CalendarPickerModel::todayDay() const
{
    return todayDayOf(m_viewMonth);
}

QVariantList CalendarPickerModel::cellsOf(int month) const
{
    QVariantList list;
    for (int day : monthGridCells(m_now.date().year(), std::clamp(month, 0, 11)))
        list.append(day);
    return list;
}

int CalendarPickerModel::todayDayOf(int month) const
{
    return month + 1 == m_now.date().month() ? m_now.date().day() : 0;
}

void CalendarPickerModel::switchMonth(int delta)
{
    const int month = std::clamp(m_viewMonth + delta, 0, 11);
    if (month == m_viewMonth)
        return;
    m_slideDir = delta;
    m_viewMonth = month;
    m_selDay = clampDayToMonth(month + 1, m_selDay, m_now.date().year());
    m_selMonth = month;
    emit changed();
}

void CalendarPickerModel::pickDay(int day)
{
    if (day < 1)
        return;
    m_selMonth = m_viewMonth;
    m_selDay = clampDayToMonth(m_viewMonth + 1, day, m_now.date().year());
    emit changed();
}

void CalendarPickerModel::toggleTimed()
{
    m_timed = !m_timed;
    emit changed();
}

CalendarCardPick CalendarPickerModel::pick() const
{
    return {assemblePickDate(m_selMonth + 1, m_selDay, m_timed, m_hour, m_minuteIndex * 5, m_now), m_timed};
}

QDateTime CalendarPickerModel::result() const
{
    return pick().dateTime;
}
