/*
 * Holds the picker's state from opening to confirming. The input setters store values, and start()
 * turns them into the shown month, the selected day and the card positions; navigation and picking
 * then work on those. Month and year steps share one path, showSerial(), which counts months as
 * year * 12 + month so that crossing a year's end is plain addition. Months are 0 to 11 here, and
 * one is added where a QDate is built. The properties that can change share the signal changed(),
 * so bindings to them are reread together.
 */
#include "design_system/calendar_picker_model.h"

#include <algorithm>

CalendarPickerModel::CalendarPickerModel(QObject *parent) : QObject(parent) {}

void CalendarPickerModel::setMode(int mode)
{
    // The numbers follow the order of CalendarCardMode, so a new mode needs a higher upper bound
    // here.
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
    // A reversed range shrinks to its first day, because the std::clamp calls on dates need a
    // lower bound no later than the upper one. If either end is invalid, ranged() is false and no
    // limit applies.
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
    // A filled-in now is kept for later calls of start() until setNow() replaces it.
    if (!m_now.isValid())
        m_now = QDateTime::currentDateTime();
    const CalendarPickerStart start = calendarPickerStart(m_mode, m_initial, m_initialTimed, m_now);
    // selectedDate() reads these fields, so they must be filled before the clamp into the range.
    m_viewYear = m_selYear = start.year;
    m_viewMonth = m_selMonth = start.viewMonth;
    m_selDay = start.selDay;
    // The initial day (or today) in its own year, brought into the range when there is one.
    const QDate day = std::clamp(selectedDate(), firstPickable(), lastPickable());
    m_viewYear = m_selYear = day.year();
    m_viewMonth = m_selMonth = day.month() - 1;
    m_selDay = day.day();
    m_hour = start.hour;
    m_minuteIndex = start.minuteIndex;
    m_timed = start.timed;
    // These three record the opening position that pickedTime() compares with. The time is invalid
    // when the picker opens untimed or without an initial moment, and the cards then decide alone.
    m_keptTime = start.time;
    m_keptHour = start.hour;
    m_keptMinuteIndex = start.minuteIndex;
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
    return pickerDateTitle(selectedDate(), namesYear(m_selYear));
}

QString CalendarPickerModel::monthText() const
{
    const QString month = QStringLiteral("%1月").arg(m_viewMonth + 1);
    return namesYear(m_viewYear) ? QStringLiteral("%1年").arg(m_viewYear) + month : month;
}

QString CalendarPickerModel::monthKey() const
{
    return namesYear(m_viewYear) ? QStringLiteral("m%1-%2").arg(m_viewYear).arg(m_viewMonth)
                                 : QStringLiteral("m%1").arg(m_viewMonth);
}

bool CalendarPickerModel::namesYear(int year) const
{
    return ranged() || year != m_now.date().year();
}

QDate CalendarPickerModel::selectedDate() const
{
    // The month's length is applied on reading as well, so an invalid QDate does not arise from a
    // day too large for the month.
    return QDate(m_selYear, m_selMonth + 1, clampDayToMonth(m_selMonth + 1, m_selDay, m_selYear));
}

QDate CalendarPickerModel::firstPickable() const
{
    return ranged() ? m_first : QDate(1, 1, 1);
}

QDate CalendarPickerModel::lastPickable() const
{
    return ranged() ? m_last : QDate(9999, 12, 31);
}

bool CalendarPickerModel::canGoBack() const
{
    const QDate first = firstPickable();
    // Whole months are compared, so the first pickable month can be shown even when its earliest
    // days cannot be picked.
    return viewSerial() > first.year() * 12 + first.month() - 1;
}

bool CalendarPickerModel::canGoForward() const
{
    const QDate last = lastPickable();
    return viewSerial() < last.year() * 12 + last.month() - 1;
}

// Positions are compared and no "moved" flag is kept: moving a card away and back to where it
// opened brings the original time back.
QTime CalendarPickerModel::pickedTime() const
{
    // The minute cards step by five: while the cards stay where they opened, the time it
    // opened with (14:43) is kept rather than its nearest card (14:45).
    if (m_keptTime.isValid() && m_hour == m_keptHour && m_minuteIndex == m_keptMinuteIndex)
        return m_keptTime;
    return QTime(m_hour, m_minuteIndex * 5);
}

QString CalendarPickerModel::timeText() const
{
    return pickedTime().toString(QStringLiteral("HH:mm"));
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
    // The 0 for "today is not in this month" is also the number of a blank cell, so a caller that
    // compares cells with it has to leave blanks out.
    return year == m_now.date().year() && month + 1 == m_now.date().month() ? m_now.date().day() : 0;
}

// 32 lies past the end of any month. With a range from 10 March to 5 May, February gives 32 here,
// March 10 and April 1.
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

// In the same range, May gives 5 and June 0, below any day. The 31 stands for "no limit" in
// shorter months too; pickDay() applies the real length.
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
    showSerial(viewSerial() + delta, delta);
}

void CalendarPickerModel::switchYear(int delta)
{
    showSerial(viewSerial() + 12 * delta, delta);
}

void CalendarPickerModel::showSerial(int serial, int direction)
{
    const QDate firstDay = firstPickable();
    const QDate lastDay = lastPickable();
    // December 2026 is 2026 * 12 + 11 = 24323; one month on is 24324, which divides into year 2027
    // and month 0. A step past the range stops at its first or last month.
    serial = std::clamp(serial, firstDay.year() * 12 + firstDay.month() - 1, lastDay.year() * 12 + lastDay.month() - 1);
    // Already at the edge, so nothing changes and no signal is sent.
    if (serial == viewSerial())
        return;
    m_slideDir = direction < 0 ? -1 : 1;
    m_viewYear = m_selYear = serial / 12;
    m_viewMonth = m_selMonth = serial % 12;
    // The selected day moves along, kept inside the month and the range.
    m_selDay = clampDayToMonth(m_viewMonth + 1, m_selDay, m_viewYear);
    // The month is already inside the range, so the clamp can change only the day: with a range
    // ending on 10 May, going on from 20 April selects 10 May. A shortened day is stored, so 31
    // January becomes 28 February and then 28 March.
    m_selDay = std::clamp(selectedDate(), firstDay, lastDay).day();
    emit changed();
}

void CalendarPickerModel::pickDay(int day)
{
    // Blank cells (0) and days outside the range are ignored without a signal.
    if (day < 1 || day < firstDayIn(m_viewYear, m_viewMonth) || day > lastDayIn(m_viewYear, m_viewMonth))
        return;
    m_selYear = m_viewYear;
    m_selMonth = m_viewMonth;
    m_selDay = clampDayToMonth(m_viewMonth + 1, day, m_viewYear);
    emit changed();
}

// The cards keep their positions, so turning the time off and on again gives the same time.
void CalendarPickerModel::toggleTimed()
{
    m_timed = !m_timed;
    emit changed();
}

CalendarCardPick CalendarPickerModel::pick() const
{
    // assemblePickDate() sets the seconds of a timed pick to 0, so the time is taken from
    // pickedTime() instead: opened at 14:43:20 and left alone, it gives 14:43:20. Untimed, the
    // 23:59:59 it set is kept.
    const QDateTime day = assemblePickDate(m_selYear, m_selMonth + 1, m_selDay, m_timed, m_hour, m_minuteIndex * 5);
    return {m_timed ? QDateTime(day.date(), pickedTime()) : day, m_timed};
}

QDateTime CalendarPickerModel::result() const
{
    return pick().dateTime;
}
