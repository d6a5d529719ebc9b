#include "pages/calendar/board/calendar_board_state.h"

#include "core/calendar/day_key.h"
#include "core/calendar/duty_roster_store.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/utils/date_utils.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>

// The board's inputs, its navigation and the actions on its rows. What the boards show is made
// in calendar_board_build.cpp.

namespace {

const QString kWeekModeKey = QStringLiteral("calendar_week_mode");
const QString kDutyEnabledKey = QStringLiteral("calendar_duty_enabled");

const QStringList kEntryRoles{"key",       "kind",  "sourceId",  "title",     "subtitle", "timeText",
                              "rangeText", "color", "typeLabel", "deletable", "mine"};

QList<CalendarTask> calendarTasksOf(const std::vector<Task> &tasks)
{
    QList<CalendarTask> result;
    result.reserve(qsizetype(tasks.size()));
    for (const Task &task : tasks) {
        if (task.deletedAt())
            continue;
        result.append({task.id(), task.name(), task.deadline(), task.status(), task.category()});
    }
    return result;
}

QList<CalendarModuleItem> calendarItemsOf(const std::vector<ModuleItem> &items)
{
    QList<CalendarModuleItem> result;
    result.reserve(qsizetype(items.size()));
    for (const ModuleItem &item : items)
        result.append({item.id(), item.title(), item.date(), item.detail()});
    return result;
}

}  // namespace

CalendarBoardState::CalendarBoardState(QObject *parent)
    : QObject(parent), m_monthCells({"key", "dateKey", "dayNum", "lunar", "inMonth", "isToday", "selected", "rest",
                                     "mine", "lunarTerm", "lunarFirst", "badge", "makeup", "count"}),
      m_yearMonths({"key", "month", "caption", "total", "busy", "current", "dayCells"}), m_dayEntries(kEntryRoles),
      m_weekDays({"key", "dateKey", "cellKey", "weekday", "dayNum", "isToday", "rest", "caption", "captionGreen",
                  "holidayTint", "entries", "count"}),
      m_drillRows({"key", "dateKey", "mdText", "subtitle", "count", "selected", "hot", "lines", "more"})
{
    for (CalendarRowsModel *&model : m_weekEntries)
        model = new CalendarRowsModel(kEntryRoles, this);
    setToday(QDate::currentDate());
}

void CalendarBoardState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void CalendarBoardState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    PreferenceStore &prefs = providers.foundation().prefsProvider();
    m_weekMode = prefs.getBool(kWeekModeKey).value_or(true);
    m_dutyEnabled = prefs.getBool(kDutyEnabledKey).value_or(false);
    // The roster as the duty roster page keeps it, followed as it changes.
    DutyRosterStore &roster = providers.calendar().dutyRosterProvider();
    m_roster = roster.value();
    connect(&roster, &DutyRosterStore::changed, this, [this, &roster] { setRoster(roster.value()); });

    auto &tasks = providers.tasks().tasksProvider();
    auto &schedules = providers.records().moduleItemsProvider(WorkModule::schedule);
    connect(&tasks, &ProviderNotifier::changed, this, [this, &tasks] {
        m_tasks = calendarTasksOf(tasks.valueOrEmpty());
        m_baseStale = true;
        rebuild();
    });
    connect(&schedules, &ProviderNotifier::changed, this, [this, &schedules] {
        m_schedules = calendarItemsOf(schedules.valueOrEmpty());
        m_baseStale = true;
        rebuild();
    });
    m_tasks = calendarTasksOf(tasks.valueOrEmpty());
    m_schedules = calendarItemsOf(schedules.valueOrEmpty());
    m_baseStale = true;
    if (m_dutyEnabled) {
        auto &duties = providers.records().moduleItemsProvider(WorkModule::duty);
        connect(&duties, &ProviderNotifier::changed, this, [this, &duties] {
            m_duties = calendarItemsOf(duties.valueOrEmpty());
            m_baseStale = true;
            rebuild();
        });
        m_duties = calendarItemsOf(duties.valueOrEmpty());
    }
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this,
            [this, &providers] { moveToday(providers.foundation().nowProvider().date()); });
    setToday(providers.foundation().nowProvider().date());
}

void CalendarBoardState::setInputs(const QList<CalendarTask> &tasks, const QList<CalendarModuleItem> &schedules,
                                   const QList<CalendarModuleItem> &duties)
{
    m_tasks = tasks;
    m_schedules = schedules;
    m_duties = m_dutyEnabled ? duties : QList<CalendarModuleItem>();
    m_baseStale = true;
    rebuild();
}

void CalendarBoardState::setRoster(const DutyRosterData &roster)
{
    m_roster = roster;
    rebuild();
}

void CalendarBoardState::setToday(const QDate &today)
{
    m_today = today;
    m_view = CalViewMode::month;
    m_focus = DrillFocus::day;
    m_anchor = firstDayOfMonth(today);
    m_selected = today;
    rebuild();
}

void CalendarBoardState::moveToday(const QDate &today)
{
    if (today == m_today)
        return;
    const bool onToday = m_selected == m_today;
    m_today = today;
    if (onToday)
        backToday();
    else
        rebuild();
}

void CalendarBoardState::setForceDesktop(bool on)
{
    if (m_forceDesktop == on)
        return;
    m_forceDesktop = on;
    rebuild();
}

void CalendarBoardState::setAvailableWidth(qreal width)
{
    const bool before = desktopLayout();
    m_width = width;
    if (before != desktopLayout())
        rebuild();
}

QString CalendarBoardState::anchorKey() const
{
    return dayKey(m_anchor);
}

QString CalendarBoardState::selectedKey() const
{
    return dayKey(m_selected);
}

QDate CalendarBoardState::weekBase() const
{
    return desktopLayout() ? m_selected : m_anchor;
}

QString CalendarBoardState::dayLabel() const
{
    if (m_view == CalViewMode::week)
        return QStringLiteral("第 %1 周").arg(isoWeekOf(weekBase()));
    return QStringLiteral("%1 日").arg(crumbDay().day());
}

QDate CalendarBoardState::crumbDate() const
{
    switch (m_view) {
    case CalViewMode::day:
        return m_selected;
    case CalViewMode::week:
        return weekBase();
    case CalViewMode::month:
        return m_anchor;
    case CalViewMode::year:
        break;
    }
    // The year shown, and the month the drill panel looks at or the selected day's.
    if (desktopLayout() && m_focus == DrillFocus::month)
        return m_anchor;
    return QDate(m_anchor.year(), m_selected.month(), 1);
}

QDate CalendarBoardState::crumbDay() const
{
    if (m_view == CalViewMode::week) {
        const QDate base = weekBase();
        return weekDatesOf(base).contains(m_selected) ? m_selected : base;
    }
    const QDate month = crumbDate();
    if (m_selected.year() == month.year() && m_selected.month() == month.month())
        return m_selected;
    // The selected day's day of the month in the month named, or that month's last day.
    const QDate first(month.year(), month.month(), 1);
    return first.addDays(std::min(m_selected.day(), first.daysInMonth()) - 1);
}

int CalendarBoardState::crumbYear() const
{
    return crumbDate().year();
}

int CalendarBoardState::crumbMonth() const
{
    return crumbDate().month();
}

QString CalendarBoardState::pageSubtitle() const
{
    return fmtMd(m_today) + QLatin1Char(' ') + weekdayCn(m_today) + QStringLiteral(" · 密度年历与行程");
}

QString CalendarBoardState::weekToggleLabel() const
{
    return QStringLiteral("%1月全月").arg(m_anchor.month());
}

// ---- Navigation ----

void CalendarBoardState::shift(int step)
{
    step = step < 0 ? -1 : 1;
    switch (m_view) {
    case CalViewMode::day:
        if (m_forceDesktop) {
            m_selected = m_selected.addDays(step);
            m_anchor = m_selected;
        } else {
            m_anchor = m_anchor.addDays(step);
            m_selected = m_anchor;
        }
        break;
    case CalViewMode::week:
        if (m_forceDesktop)
            m_selected = m_selected.addDays(7 * step);
        else
            m_anchor = m_anchor.addDays(7 * step);
        break;
    case CalViewMode::month:
        m_anchor = firstDayOfMonth(m_anchor).addMonths(step);
        break;
    case CalViewMode::year:
        m_anchor = QDate(m_anchor.year() + step, 1, 1);
        break;
    }
    rebuild();
}

int CalendarBoardState::doubleTapMillis()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void CalendarBoardState::pickDay(const QString &key)
{
    const std::optional<QDate> day = parseDayKey(key);
    if (!day)
        return;
    m_selected = *day;
    if (m_forceDesktop) {
        m_focus = DrillFocus::day;
        if (m_view == CalViewMode::year)
            m_anchor = QDate(m_anchor.year(), 1, 1);
        else if (m_view == CalViewMode::month)
            m_anchor = firstDayOfMonth(*day);
        else
            m_anchor = *day;
    } else {
        m_view = CalViewMode::day;
        m_anchor = *day;
    }
    rebuild();
}

void CalendarBoardState::pickMonth(int month)
{
    if (month < 1 || month > 12)
        return;
    m_anchor = QDate(m_anchor.year(), month, 1);
    if (m_forceDesktop)
        m_focus = DrillFocus::month;
    else
        m_view = CalViewMode::month;
    rebuild();
}

void CalendarBoardState::jumpLevel(int view)
{
    // Each chip opens what it names: the year and the month of the period shown, and the day of
    // the day chip (the selected day when the period shown holds it).
    switch (CalViewMode(view)) {
    case CalViewMode::year:
        m_anchor = QDate(crumbYear(), 1, 1);
        break;
    case CalViewMode::month:
        m_anchor = firstDayOfMonth(crumbDate());
        if (m_forceDesktop)
            m_focus = DrillFocus::month;
        break;
    case CalViewMode::week:
    case CalViewMode::day:
        view = int(CalViewMode::day);
        m_selected = crumbDay();
        m_anchor = m_selected;
        if (m_forceDesktop)
            m_focus = DrillFocus::day;
        break;
    default:
        return;
    }
    m_view = CalViewMode(view);
    rebuild();
}

void CalendarBoardState::switchView(int view)
{
    if (view < 0 || view > 3)
        return;
    m_view = CalViewMode(view);
    if (m_forceDesktop) {
        if (m_view == CalViewMode::month)
            m_focus = DrillFocus::month;
        else if (m_view == CalViewMode::day)
            m_focus = DrillFocus::day;
    } else {
        switch (m_view) {
        case CalViewMode::day:
        case CalViewMode::week:
            m_anchor = m_selected;
            break;
        case CalViewMode::month:
            m_anchor = firstDayOfMonth(m_selected);
            break;
        case CalViewMode::year:
            m_anchor = QDate(m_selected.year(), 1, 1);
            break;
        }
    }
    rebuild();
}

void CalendarBoardState::backToday()
{
    m_selected = m_today;
    if (m_forceDesktop) {
        m_anchor = m_today;
        m_focus = DrillFocus::day;
    } else {
        switch (m_view) {
        case CalViewMode::day:
        case CalViewMode::week:
            m_anchor = m_today;
            break;
        case CalViewMode::month:
            m_anchor = firstDayOfMonth(m_today);
            break;
        case CalViewMode::year:
            m_anchor = QDate(m_today.year(), 1, 1);
            break;
        }
    }
    rebuild();
}

void CalendarBoardState::jumpTo(const QDateTime &picked)
{
    const QDate day = picked.toLocalTime().date();
    if (day.isValid() && day >= jumpFirst().date() && day <= jumpLast().date())
        pickDay(dayKey(day));
}

void CalendarBoardState::toggleWeek()
{
    m_weekMode = !m_weekMode;
    persistWeekMode();
    rebuild();
}

void CalendarBoardState::persistWeekMode()
{
    // A failed write is ignored: the flag has flipped all the same.
    if (m_providers)
        m_providers->foundation().prefsProvider().setBool(kWeekModeKey, m_weekMode);
}

// ---- Quick entry and row actions ----

void CalendarBoardState::quickAdd(const QString &key)
{
    const std::optional<QDate> day = parseDayKey(key);
    if (!day)
        return;
    if (m_dutyEnabled)
        emit quickAddTypeRequested(dayKey(*day), QStringLiteral("快录 · ") + fmtMd(*day));
    else
        openModuleEditor(dayKey(*day), QStringLiteral("schedule"));
}

void CalendarBoardState::openModuleEditor(const QString &key, const QString &module)
{
    const std::optional<QDate> day = parseDayKey(key);
    if (!day || (module != QLatin1String("schedule") && module != QLatin1String("duty")))
        return;
    emit moduleEditorRequested(module, dayKey(*day));
}

void CalendarBoardState::openEntry(const QString &key)
{
    const auto found = std::find_if(m_selectedEntries.cbegin(), m_selectedEntries.cend(),
                                    [&key](const DayEntry &entry) { return entryKey(entry) == key; });
    if (found == m_selectedEntries.cend())
        return;
    const DayEntry entry = *found;
    if (entry.kind == DayEntryKind::task) {
        if (m_providers)
            m_providers->shell().navigator()->push(QStringLiteral("/task-detail"), entry.id);
        return;
    }
    if (entry.id < 0) {
        if (m_providers)
            m_providers->shell().navigator()->push(QStringLiteral("/duty-roster"));
        return;
    }
    if (!m_providers)
        return;
    const QString module = entry.kind == DayEntryKind::duty ? QStringLiteral("duty") : QStringLiteral("schedule");
    // A record that vanished since the tap is ignored.
    m_providers->foundation()
        .dbProvider()
        .taskDao()
        .getModuleItem(entry.id)
        .then(this,
              [this, module](const std::optional<ModuleItem> &item) {
                  if (item)
                      emit moduleRecordRequested(module, item->id());
              })
        .onFailed(this, [](const std::exception &) {});
}

void CalendarBoardState::deleteRecord(qint64 id)
{
    if (!m_providers || id <= 0)
        return;
    TaskDao &dao = m_providers->foundation().dbProvider().taskDao();
    dao.getModuleItem(id)
        .then(this,
              [this, &dao](const std::optional<ModuleItem> &item) {
                  if (!item)
                      return;
                  dao.deleteModuleItem(*item).onFailed(
                      this, [this](const std::exception &) { emit failed(QStringLiteral("删除失败，请重试")); });
              })
        .onFailed(this, [this](const std::exception &) { emit failed(QStringLiteral("删除失败，请重试")); });
}
