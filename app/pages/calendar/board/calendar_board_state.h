#pragma once

#include "app_export.h"
#include "core/calendar/calendar_entries.h"
#include "core/calendar/calendar_grid.h"
#include "core/calendar/duty_roster.h"
#include "pages/calendar/board/calendar_rota.h"
#include "pages/calendar/board/calendar_texts.h"
#include "pages/calendar/calendar_rows_model.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <array>

class ProviderContainer;

// What the desktop drill panel shows: the selected day or one month.
enum class DrillFocus { day, month };

// The state of the calendar board: the shown period, the selected day, the view, the week
// mode and the drill focus, with everything the day, week, month and year boards and the
// drill panel show, computed once per change from the tasks, the schedule and duty records
// and the duty roster. Navigation follows the desktop rules when `forceDesktop` is on and
// the phone rules otherwise; the layout is the desktop one from 620 wide.
class LEDRA_APP_EXPORT CalendarBoardState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool forceDesktop READ forceDesktop WRITE setForceDesktop NOTIFY changed)
    // The platform's double-click interval: how long a phone tap on a day waits for a second.
    Q_PROPERTY(int doubleTapMillis READ doubleTapMillis CONSTANT)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY changed)
    Q_PROPERTY(bool desktopLayout READ desktopLayout NOTIFY changed)
    // 0 day, 1 week, 2 month, 3 year.
    Q_PROPERTY(int view READ view NOTIFY changed)
    // 0 day, 1 month.
    Q_PROPERTY(int drillFocus READ drillFocus NOTIFY changed)
    Q_PROPERTY(bool weekMode READ weekMode NOTIFY changed)
    Q_PROPERTY(bool dutyEnabled READ dutyEnabled CONSTANT)
    Q_PROPERTY(QString anchorKey READ anchorKey NOTIFY changed)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY changed)
    Q_PROPERTY(QDateTime selectedDate READ selectedDate NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY changed)
    Q_PROPERTY(int crumbYear READ crumbYear NOTIFY changed)
    Q_PROPERTY(int crumbMonth READ crumbMonth NOTIFY changed)
    Q_PROPERTY(QString pageSubtitle READ pageSubtitle NOTIFY changed)
    // The month grid.
    Q_PROPERTY(CalendarRowsModel *monthCells READ monthCells CONSTANT)
    Q_PROPERTY(QString monthFoot READ monthFoot NOTIFY changed)
    Q_PROPERTY(bool showWeekToggle READ showWeekToggle NOTIFY changed)
    Q_PROPERTY(QString weekToggleLabel READ weekToggleLabel NOTIFY changed)
    // The year board.
    Q_PROPERTY(CalendarRowsModel *yearMonths READ yearMonths CONSTANT)
    Q_PROPERTY(QString yearFoot READ yearFoot NOTIFY changed)
    // The day board and the drill panel's day detail: the selected day.
    Q_PROPERTY(CalendarRowsModel *dayEntries READ dayEntries CONSTANT)
    Q_PROPERTY(QString dayHeader READ dayHeader NOTIFY changed)
    Q_PROPERTY(QString bannerSolar READ bannerSolar NOTIFY changed)
    Q_PROPERTY(QString bannerLunar READ bannerLunar NOTIFY changed)
    Q_PROPERTY(QString bannerTerm READ bannerTerm NOTIFY changed)
    Q_PROPERTY(bool bannerTermToday READ bannerTermToday NOTIFY changed)
    Q_PROPERTY(QString bannerHoliday READ bannerHoliday NOTIFY changed)
    // The week board.
    Q_PROPERTY(CalendarRowsModel *weekDays READ weekDays CONSTANT)
    Q_PROPERTY(QString weekHint READ weekHint NOTIFY changed)
    // The drill panel.
    Q_PROPERTY(QString drillTitle READ drillTitle NOTIFY changed)
    Q_PROPERTY(QString drillSubtitle READ drillSubtitle NOTIFY changed)
    Q_PROPERTY(int drillTotal READ drillTotal NOTIFY changed)
    Q_PROPERTY(int drillWorkdays READ drillWorkdays NOTIFY changed)
    Q_PROPERTY(int drillPassed READ drillPassed NOTIFY changed)
    Q_PROPERTY(CalendarRowsModel *drillRows READ drillRows CONSTANT)
    // The days the jump dialog offers: 1900-01-01 to 2100-12-31.
    Q_PROPERTY(QDateTime jumpFirst READ jumpFirst CONSTANT)
    Q_PROPERTY(QDateTime jumpLast READ jumpLast CONSTANT)

public:
    explicit CalendarBoardState(QObject *parent = nullptr);

    // Reads the preferences and follows the container's tasks, records and "now". Made in
    // QML, the state attaches itself to the engine's container.
    void attach(ProviderContainer &providers);
    // The inputs as the watches deliver them (for tests without a database).
    void setInputs(const QList<CalendarTask> &tasks, const QList<CalendarModuleItem> &schedules,
                   const QList<CalendarModuleItem> &duties);
    void setRoster(const DutyRosterData &roster);
    // Starts again on today's month with today selected.
    void setToday(const QDate &today);
    // The day rolled over while the board is open: the today mark moves; a board that stood on
    // today (today selected) goes along to the new today in the view it shows, one that the
    // user moved elsewhere stays there.
    void moveToday(const QDate &today);

    bool forceDesktop() const { return m_forceDesktop; }
    static int doubleTapMillis();
    void setForceDesktop(bool on);
    qreal availableWidth() const { return m_width; }
    void setAvailableWidth(qreal width);
    bool desktopLayout() const { return m_forceDesktop || m_width >= 620; }
    int view() const { return int(m_view); }
    CalViewMode viewMode() const { return m_view; }
    int drillFocus() const { return int(m_focus); }
    bool weekMode() const { return m_weekMode; }
    bool dutyEnabled() const { return m_dutyEnabled; }
    QDate anchor() const { return m_anchor; }
    QDate selected() const { return m_selected; }
    QString anchorKey() const;
    QString selectedKey() const;
    QDateTime selectedDate() const { return QDateTime(m_selected, QTime(0, 0)); }
    QString title() const { return m_title.title; }
    QString subtitle() const { return m_title.subtitle; }
    QString dayLabel() const;
    // The breadcrumb's year and month: those of the period the main view shows (the day, the
    // week's date, the month), and in the year view the year shown. Its day chip names a day
    // of that period (dayLabel), and each chip opens what it names (jumpLevel).
    int crumbYear() const;
    int crumbMonth() const;
    QString pageSubtitle() const;
    CalendarRowsModel *monthCells() { return &m_monthCells; }
    QString monthFoot() const { return m_monthFoot; }
    bool showWeekToggle() const { return !desktopLayout(); }
    QString weekToggleLabel() const;
    CalendarRowsModel *yearMonths() { return &m_yearMonths; }
    QString yearFoot() const { return m_yearFoot; }
    CalendarRowsModel *dayEntries() { return &m_dayEntries; }
    QString dayHeader() const { return m_dayHeader; }
    QString bannerSolar() const { return m_banner.solar; }
    QString bannerLunar() const { return m_banner.lunar; }
    QString bannerTerm() const { return m_banner.term; }
    bool bannerTermToday() const { return m_banner.termToday; }
    QString bannerHoliday() const { return m_banner.holiday; }
    CalendarRowsModel *weekDays() { return &m_weekDays; }
    QString weekHint() const { return m_weekHint; }
    QString drillTitle() const { return m_drillTitle; }
    QString drillSubtitle() const { return m_drillSubtitle; }
    int drillTotal() const { return m_drillTotal; }
    int drillWorkdays() const { return m_drillWorkdays; }
    int drillPassed() const { return m_drillPassed; }
    CalendarRowsModel *drillRows() { return &m_drillRows; }
    const DayEntryMap &entryMap() const { return m_map; }
    const RotaYearCache &rotaCache() const { return m_rota; }

    // The navigation of the board. Days are given as "YYYY-MM-DD".
    Q_INVOKABLE void shift(int step);
    Q_INVOKABLE void pickDay(const QString &dayKey);
    Q_INVOKABLE void pickMonth(int month);
    Q_INVOKABLE void jumpLevel(int view);
    Q_INVOKABLE void switchView(int view);
    Q_INVOKABLE void backToday();
    static QDateTime jumpFirst() { return QDateTime(QDate(1900, 1, 1), QTime(0, 0)); }
    static QDateTime jumpLast() { return QDateTime(QDate(2100, 12, 31), QTime(0, 0)); }
    // The day picked in the jump dialog.
    Q_INVOKABLE void jumpTo(const QDateTime &picked);
    Q_INVOKABLE void toggleWeek();
    // Starts the quick entry of a record on the day: asks for the kind while duty records
    // are on, else goes on with the schedule module.
    Q_INVOKABLE void quickAdd(const QString &dayKey);
    Q_INVOKABLE void quickAddSelected() { quickAdd(selectedKey()); }
    // module: "schedule" or "duty".
    Q_INVOKABLE void openModuleEditor(const QString &dayKey, const QString &module);
    // The tap on a row of the day board.
    Q_INVOKABLE void openEntry(const QString &key);
    // Deletes a schedule or duty record for good (after the view's confirmation).
    Q_INVOKABLE void deleteRecord(qint64 id);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    // The kind of a quick entry is to be asked for; heading "快录 · MM-dd".
    void quickAddTypeRequested(const QString &dayKey, const QString &heading);
    // A new record of the module is to be entered with its date preset (YYYY-MM-DD).
    void moduleEditorRequested(const QString &module, const QString &dayKey);
    // A stored record is to be edited.
    void moduleRecordRequested(const QString &module, qint64 id);
    void failed(const QString &message);

private:
    void rebuild();
    // The years whose rota the boards show, in order.
    QList<int> shownYears() const;
    QDate weekBase() const;
    // The date whose year and month the breadcrumb shows.
    QDate crumbDate() const;
    // The day that the breadcrumb's day chip names and opens: the selected day when it lies in
    // the week or the month that the year and month chips name, else the day of that week or
    // month that stands in its place (the week's date, the same day of the month).
    QDate crumbDay() const;
    void buildMonth();
    void buildYear();
    void buildDay();
    void buildWeek();
    void buildDrill();
    QVariantMap entryRow(const DayEntry &entry) const;
    // The key of an entry's row on the day and week boards: "task-<id>", "schedule-<id>",
    // "duty-<id>", or "rota" for a rota day of the roster.
    static QString entryKey(const DayEntry &entry);
    void persistWeekMode();

    QPointer<ProviderContainer> m_providers;
    bool m_forceDesktop = false;
    qreal m_width = 0;
    CalViewMode m_view = CalViewMode::month;
    DrillFocus m_focus = DrillFocus::day;
    bool m_weekMode = true;
    bool m_dutyEnabled = false;
    QDate m_today;
    QDate m_anchor;
    QDate m_selected;

    QList<CalendarTask> m_tasks;
    QList<CalendarModuleItem> m_schedules;
    QList<CalendarModuleItem> m_duties;
    DutyRosterData m_roster = DutyRosterData::empty();
    RotaYearCache m_rota;
    // The entries of the tasks and records by day, remade only when those change; m_map is it
    // with the rota days of the years shown.
    DayEntryMap m_baseMap;
    bool m_baseStale = true;
    DayEntryMap m_map;

    CalTitleLines m_title;
    QString m_monthFoot;
    QString m_yearFoot;
    QString m_dayHeader;
    struct Banner
    {
        QString solar, lunar, term, holiday;
        bool termToday = false;
    } m_banner;
    QString m_weekHint;
    QString m_drillTitle;
    QString m_drillSubtitle;
    int m_drillTotal = 0;
    int m_drillWorkdays = 0;
    int m_drillPassed = 0;
    QList<DayEntry> m_selectedEntries;
    // The day and its entries (in map order) that the day rows were last made for.
    bool m_dayBuilt = false;
    QDate m_dayBuiltFor;
    QList<DayEntry> m_dayBuiltFrom;

    CalendarRowsModel m_monthCells;
    CalendarRowsModel m_yearMonths;
    CalendarRowsModel m_dayEntries;
    CalendarRowsModel m_weekDays;
    CalendarRowsModel m_drillRows;
    std::array<CalendarRowsModel *, 7> m_weekEntries{};
};
