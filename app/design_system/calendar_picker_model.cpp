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

void CalendarPickerModel::setRange(const QDateTime &first, const QDateTime &last)
{
    m_first = first.toLocalTime().date();
    m_last = last.toLocalTime().date();
    if (m_first.isValid() && m_last.isValid() && m_last < m_first)
        m_last = m_first;
    emit changed();
}

void CalendarPickerModel::clearRange()
{
    m_first = m_last = QDate();
    emit changed();
}

void CalendarPickerModel::start()
{
    if (!m_now.isValid())
        m_now = QDateTime::currentDateTime();
    const CalendarPickerStart start = calendarPickerStart(m_mode, m_initial, m_initialTimed, m_now);
    m_viewMonth = m_selMonth = start.viewMonth;
    m_selDay = start.selDay;
    m_viewYear = m_selYear = m_now.date().year();
    if (ranged()) {
        // The initial day (or today) brought into the range, in its own year.
        const QDate wanted = m_initial.isValid() ? m_initial.toLocalTime().date() : m_now.date();
        const QDate day = std::clamp(wanted, m_first, m_last);
        m_viewYear = m_selYear = day.year();
        m_viewMonth = m_selMonth = day.month() - 1;
        m_selDay = day.day();
    }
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
    if (ranged())
        return pickerDateTitle(selectedDate(), true);
    return pickerDayTitle(m_selMonth, m_selDay, m_now);
}

QDate CalendarPickerModel::selectedDate() const
{
    return QDate(m_selYear, m_selMonth + 1, clampDayToMonth(m_selMonth + 1, m_selDay, m_selYear));
}

bool CalendarPickerModel::canGoBack() const
{
    return ranged() ? viewSerial() > m_first.year() * 12 + m_first.month() - 1 : m_viewMonth > 0;
}

bool CalendarPickerModel::canGoForward() const
{
    return ranged() ? viewSerial() < m_last.year() * 12 + m_last.month() - 1 : m_viewMonth < 11;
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
    return cellsIn(m_viewYear ? m_viewYear : m_now.date().year(), month);
}

int CalendarPickerModel::todayDayOf(int month) const
{
    return todayDayIn(m_viewYear ? m_viewYear : m_now.date().year(), month);
}

QVariantList CalendarPickerModel::cellsIn(int year, int month) const
{
    QVariantList list;
    for (int day : monthGridCells(year, std::clamp(month, 0, 11)))
        list.append(day);
    return list;
}

int CalendarPickerModel::todayDayIn(int year, int month) const
{
    return year == m_now.date().year() && month + 1 == m_now.date().month() ? m_now.date().day() : 0;
}

int CalendarPickerModel::firstDayIn(int year, int month) const
{
    if (!ranged())
        return 1;
    const int serial = year * 12 + month;
    const int first = m_first.year() * 12 + m_first.month() - 1;
    if (serial == first)
        return m_first.day();
    return serial < first ? 32 : 1;
}

int CalendarPickerModel::lastDayIn(int year, int month) const
{
    if (!ranged())
        return 31;
    const int serial = year * 12 + month;
    const int last = m_last.year() * 12 + m_last.month() - 1;
    if (serial == last)
        return m_last.day();
    return serial > last ? 0 : 31;
}

void CalendarPickerModel::switchMonth(int delta)
{
    if (ranged()) {
        showSerial(viewSerial() + delta, delta);
        return;
    }
    const int month = std::clamp(m_viewMonth + delta, 0, 11);
    if (month == m_viewMonth)
        return;
    m_slideDir = delta;
    m_viewMonth = month;
    m_selDay = clampDayToMonth(month + 1, m_selDay, m_now.date().year());
    m_selMonth = month;
    emit changed();
}

void CalendarPickerModel::switchYear(int delta)
{
    if (ranged())
        showSerial(viewSerial() + 12 * delta, delta);
}

void CalendarPickerModel::showSerial(int serial, int direction)
{
    const int first = m_first.year() * 12 + m_first.month() - 1;
    const int last = m_last.year() * 12 + m_last.month() - 1;
    serial = std::clamp(serial, first, last);
    if (serial == viewSerial())
        return;
    m_slideDir = direction < 0 ? -1 : 1;
    m_viewYear = m_selYear = serial / 12;
    m_viewMonth = m_selMonth = serial % 12;
    // The selected day moves along, kept inside the month and the range.
    m_selDay = clampDayToMonth(m_viewMonth + 1, m_selDay, m_viewYear);
    const QDate day = std::clamp(selectedDate(), m_first, m_last);
    m_selDay = day.day();
    emit changed();
}

void CalendarPickerModel::pickDay(int day)
{
    if (day < 1)
        return;
    if (ranged()) {
        if (day < firstDayIn(m_viewYear, m_viewMonth) || day > lastDayIn(m_viewYear, m_viewMonth))
            return;
        m_selYear = m_viewYear;
    }
    m_selMonth = m_viewMonth;
    m_selDay = clampDayToMonth(m_viewMonth + 1, day, m_viewYear ? m_viewYear : m_now.date().year());
    emit changed();
}

void CalendarPickerModel::toggleTimed()
{
    m_timed = !m_timed;
    emit changed();
}

CalendarCardPick CalendarPickerModel::pick() const
{
    if (ranged())
        return {assemblePickDateIn(m_selYear, m_selMonth + 1, m_selDay, m_timed, m_hour, m_minuteIndex * 5), m_timed};
    return {assemblePickDate(m_selMonth + 1, m_selDay, m_timed, m_hour, m_minuteIndex * 5, m_now), m_timed};
}

QDateTime CalendarPickerModel::result() const
{
    return pick().dateTime;
}
