#include "pages/calendar/board/calendar_board_state.h"

#include "core/calendar/day_key.h"
#include "core/calendar/duty_roster_store.h"
#include "core/calendar/holidays.h"
#include "core/calendar/lunar_calendar.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/utils/date_utils.h"
#include "pages/calendar/board/calendar_texts.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>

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

QString entryKey(const DayEntry &entry)
{
    switch (entry.kind) {
    case DayEntryKind::task:
        return QStringLiteral("task-%1").arg(entry.id);
    case DayEntryKind::schedule:
        return QStringLiteral("schedule-%1").arg(entry.id);
    case DayEntryKind::duty:
        break;
    }
    return entry.id < 0 ? QStringLiteral("rota") : QStringLiteral("duty-%1").arg(entry.id);
}

QString cellKey(const QDate &day)
{
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

QString hhmm(const QDateTime &at)
{
    return at.toLocalTime().toString(QStringLiteral("HH:mm"));
}

bool mineOn(const QList<DayEntry> &entries)
{
    return std::any_of(entries.cbegin(), entries.cend(), [](const DayEntry &entry) { return entry.isMine; });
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
    return QStringLiteral("%1 日").arg(m_selected.day());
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
    switch (CalViewMode(view)) {
    case CalViewMode::year:
        m_anchor = QDate(m_forceDesktop ? m_anchor.year() : m_selected.year(), 1, 1);
        break;
    case CalViewMode::month:
        m_anchor = firstDayOfMonth(m_selected);
        if (m_forceDesktop)
            m_focus = DrillFocus::month;
        break;
    case CalViewMode::week:
    case CalViewMode::day:
        view = int(CalViewMode::day);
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

// ---- What the boards show ----

void CalendarBoardState::rebuild()
{
    if (!m_today.isValid())
        return;
    // The entries of the stored rows are mapped once per change of the rows; a step to another
    // month or year only adds the rota of the year shown.
    if (m_baseStale) {
        m_baseMap = monthEntryMap(m_tasks, m_schedules, m_dutyEnabled ? m_duties : QList<CalendarModuleItem>());
        m_baseStale = false;
    }
    m_map = m_baseMap;
    const int rotaYear = m_view == CalViewMode::year ? m_anchor.year() : m_selected.year();
    const QHash<QDate, DayEntry> &rota = m_rota.entriesOf(m_roster, rotaYear);
    QList<QDate> rotaDays = rota.keys();
    std::sort(rotaDays.begin(), rotaDays.end());
    for (const QDate &day : rotaDays)
        m_map.append(day, rota.value(day));

    QDate period = m_anchor;
    if (m_view == CalViewMode::week && desktopLayout())
        period = m_selected;
    if (m_view == CalViewMode::week && !desktopLayout())
        period = m_anchor;
    m_title = calTitleLines(period, m_map, m_selected, m_view);

    buildMonth();
    buildYear();
    buildDay();
    buildWeek();
    buildDrill();
    emit changed();
}

void CalendarBoardState::buildMonth()
{
    if (m_view != CalViewMode::month) {
        m_monthCells.setRows({});
        return;
    }
    const QDate first = firstDayOfMonth(m_anchor);
    QList<QDate> cells = monthGridCells(first);
    if (!desktopLayout() && m_weekMode) {
        int row = 0;
        for (int r = 0; r < 6; ++r) {
            if (cells.mid(r * 7, 7).contains(m_selected)) {
                row = r;
                break;
            }
        }
        cells = cells.mid(row * 7, 7);
    }
    QList<QVariantMap> rows;
    for (const QDate &day : cells) {
        const QList<DayEntry> entries = m_map.entriesOn(day);
        const std::optional<LunarDayInfo> lunar = lunarOf(day);
        const std::optional<QString> badge = holidayBadgeText(day);
        rows.append({{"key", cellKey(day)},
                     {"dateKey", dayKey(day)},
                     {"dayNum", day.day()},
                     {"lunar", lunar ? lunar->cellText() : QStringLiteral("—")},
                     {"inMonth", day.year() == first.year() && day.month() == first.month()},
                     {"isToday", day == m_today},
                     {"selected", day == m_selected},
                     {"rest", isRestDay(day)},
                     {"mine", mineOn(entries)},
                     {"lunarTerm", lunar && lunar->term.has_value()},
                     {"lunarFirst", lunar && lunar->day == 1},
                     {"badge", badge.value_or(QString())},
                     {"makeup", isMakeupWorkday(day)},
                     {"count", int(entries.size())}});
    }
    m_monthCells.setRows(rows);
    m_monthFoot =
        monthFootText(m_map, first, m_today, desktopLayout() ? QStringLiteral("点日期→右栏日详情") : QString());
}

void CalendarBoardState::buildYear()
{
    if (m_view != CalViewMode::year) {
        m_yearMonths.setRows({});
        return;
    }
    const int year = m_anchor.year();
    const bool compact = !desktopLayout();
    QList<QVariantMap> rows;
    for (int month = 1; month <= 12; ++month) {
        const QDate first(year, month, 1);
        const int total = monthTotalCount(m_map, year, month);
        QString caption;
        if (const std::optional<LunarDayInfo> lunar = lunarMonthStartOf(year, month))
            caption = lunar->yearName + (compact ? QStringLiteral("·") : QStringLiteral("年·")) + lunar->monthName;
        QVariantList dayCells;
        const int blanks = first.dayOfWeek() - 1;
        const int days = first.daysInMonth();
        const int slotCount = (blanks + days + 6) / 7 * 7;
        for (int i = 0; i < slotCount; ++i) {
            const QDate day = first.addDays(i - blanks);
            if (i < blanks || day.month() != month) {
                dayCells.append(QVariantMap{{"blank", true}});
                continue;
            }
            const std::optional<HolidayDay> holiday = holidayOf(day);
            dayCells.append(QVariantMap{{"blank", false},
                                        {"cellKey", cellKey(day)},
                                        {"dateKey", dayKey(day)},
                                        {"day", day.day()},
                                        {"level", heatLevel(int(m_map.entriesOn(day).size()))},
                                        {"isToday", day == m_today},
                                        {"selected", day == m_selected},
                                        {"holiday", holiday && !holiday->makeupWorkday},
                                        {"makeup", holiday && holiday->makeupWorkday}});
        }
        rows.append({{"key", QString::number(month)},
                     {"month", month},
                     {"caption", caption},
                     {"total", total},
                     {"busy", total > 3},
                     {"current", m_today.year() == year && m_today.month() == month},
                     {"dayCells", dayCells}});
    }
    m_yearMonths.setRows(rows);
    m_yearFoot = yearFootText(m_map, year, compact);
}

QVariantMap CalendarBoardState::entryRow(const DayEntry &entry) const
{
    const bool rota = entry.kind == DayEntryKind::duty && entry.id < 0;
    QString subtitle = entry.subtitle;
    if (!subtitle.isEmpty() && entry.isMine)
        subtitle.prepend(QStringLiteral("我值班 · "));
    return {{"key", entryKey(entry)},
            {"kind", entry.kind == DayEntryKind::task       ? "task"
                     : entry.kind == DayEntryKind::schedule ? "schedule"
                                                            : "duty"},
            {"sourceId", entry.id},
            {"title", (entry.isMine ? QStringLiteral("★ ") : QString()) + entry.title},
            {"subtitle", subtitle},
            {"timeText", hhmm(entry.at)},
            {"rangeText", entry.end.isEmpty() ? QString() : hhmm(entry.at) + QStringLiteral(" – ") + entry.end},
            {"color", entryTypeColor(entry)},
            {"typeLabel", entry.typeLabel()},
            {"deletable", entry.kind != DayEntryKind::task && !rota},
            {"mine", entry.isMine}};
}

void CalendarBoardState::buildDay()
{
    // A step to another month, week or year usually keeps the selected day and its entries
    // (a busy day can hold thousands): its rows are only made again when either changed.
    const QList<DayEntry> onDay = m_map.entriesOn(m_selected);
    if (m_dayBuilt && m_dayBuiltFor == m_selected && m_dayBuiltFrom == onDay)
        return;
    m_dayBuilt = true;
    m_dayBuiltFor = m_selected;
    m_dayBuiltFrom = onDay;
    m_selectedEntries = ::dayEntries(m_map, m_selected);
    QList<QVariantMap> rows;
    for (const DayEntry &entry : m_selectedEntries)
        rows.append(entryRow(entry));
    m_dayEntries.setRows(rows);
    m_dayHeader = QStringLiteral("%1 · %2 项").arg(fmtDate(QDateTime(m_selected, QTime(0, 0)))).arg(rows.size());
    const LunarBannerText banner = lunarBannerOf(m_selected);
    m_banner = {banner.solar, banner.lunar, banner.term, banner.holiday, banner.termToday};
}

void CalendarBoardState::buildWeek()
{
    if (m_view != CalViewMode::week) {
        m_weekDays.setRows({});
        return;
    }
    const QList<QDate> days = weekDatesOf(weekBase());
    QList<QVariantMap> rows;
    int total = 0;
    for (int i = 0; i < days.size() && i < 7; ++i) {
        const QDate &day = days[i];
        const QList<DayEntry> entries = ::dayEntries(m_map, day);
        total += int(entries.size());
        QList<QVariantMap> entryRows;
        for (const DayEntry &entry : entries)
            entryRows.append(entryRow(entry));
        m_weekEntries[std::size_t(i)]->setRows(entryRows);
        const std::optional<HolidayDay> holiday = holidayOf(day);
        const std::optional<LunarDayInfo> lunar = lunarOf(day);
        const bool statutory = holiday && !holiday->makeupWorkday;
        rows.append({{"key", QString::number(i)},
                     {"dateKey", dayKey(day)},
                     {"cellKey", cellKey(day)},
                     {"weekday", QStringLiteral("周") + weekdayChar(day)},
                     {"dayNum", day.day()},
                     {"isToday", day == m_today},
                     {"rest", isRestDay(day)},
                     {"caption", statutory ? holiday->name : lunarCellText(day)},
                     {"captionGreen", !holiday && lunar && lunar->term.has_value()},
                     {"holidayTint", statutory},
                     {"entries", QVariant::fromValue<QObject *>(m_weekEntries[std::size_t(i)])},
                     {"count", int(entries.size())}});
    }
    // The row keys are the positions, so a new week updates the seven rows in place.
    m_weekDays.setRows(rows);
    m_weekHint = desktopLayout() ? QStringLiteral("本周共 %1 项").arg(total)
                                 : QStringLiteral("本周共 %1 项 · 点日卡下钻当日时间线").arg(total);
}

void CalendarBoardState::buildDrill()
{
    if (!desktopLayout() || m_focus == DrillFocus::day) {
        m_drillTitle = QStringLiteral("%1-%2 日详情").arg(m_selected.month()).arg(m_selected.day());
        m_drillSubtitle = QStringLiteral("周%1 · %2 项").arg(weekdayChar(m_selected)).arg(m_selectedEntries.size());
        m_drillRows.setRows({});
        return;
    }
    const QDate first = firstDayOfMonth(m_anchor);
    const QDate last = lastDayOfMonth(first);
    int total = 0;
    int workdays = 0;
    int passed = 0;
    QList<QVariantMap> rows;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const QList<DayEntry> entries = ::dayEntries(m_map, day);
        total += int(entries.size());
        if (!isRestDay(day)) {
            ++workdays;
            if (m_today >= day)
                ++passed;
        }
        if (entries.isEmpty())
            continue;
        const std::optional<HolidayDay> holiday = holidayOf(day);
        QString subtitle = QStringLiteral("周") + weekdayChar(day) + QStringLiteral(" · ") + lunarCellText(day);
        if (holiday && !holiday->makeupWorkday)
            subtitle += QStringLiteral(" · ") + holiday->name;
        QVariantList lines;
        for (int i = 0; i < entries.size() && i < 3; ++i) {
            const DayEntry &entry = entries[i];
            lines.append(QVariantMap{{"text", hhmm(entry.at) + QLatin1Char(' ')
                                                  + (entry.isMine ? QStringLiteral("★ ") : QString()) + entry.title},
                                     {"color", entryTypeColor(entry)}});
        }
        const int n = int(entries.size());
        rows.append({{"key", cellKey(day)},
                     {"dateKey", dayKey(day)},
                     {"mdText", QStringLiteral("%1-%2").arg(day.month()).arg(day.day())},
                     {"subtitle", subtitle},
                     {"count", n},
                     {"selected", day == m_selected},
                     {"hot", n >= 3},
                     {"lines", lines},
                     {"more", n > 3 ? QStringLiteral("… 还有 %1 项").arg(n - 3) : QString()}});
    }
    m_drillRows.setRows(rows);
    m_drillTotal = total;
    m_drillWorkdays = workdays;
    m_drillPassed = passed;
    m_drillTitle = QStringLiteral("%1 月概览").arg(first.month());
    m_drillSubtitle = QStringLiteral("%1 年 · %2 项 / %3 个有事日").arg(first.year()).arg(total).arg(rows.size());
}
