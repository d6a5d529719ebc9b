#pragma once

#include "app_export.h"
#include "core/reports/enum_choice.h"
#include "core/reports/trend_options.h"
#include "core/stats/domain_stats.h"
#include "core/tasks/timeline.h"
#include "design_system/activity_days.h"
#include "pages/calendar/calendar_rows_model.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The texts and numbers of the statistics view, made from the container's shared statistics
// values (task counts, activity, cockpit cards) whenever one of them changes. The heavy work
// runs once per change of the data in the providers, whichever views show it; this state only
// turns the results into the few values its cards bind to.
class LEDRA_APP_EXPORT StatsViewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // {key, value, label, color}: the four cells of the active-tasks card; color is "ink",
    // "green" or "red".
    Q_PROPERTY(QVariantList activeCells READ activeCells NOTIFY changed)
    // {key, value, label, sub}: the five cells of the metrics card.
    Q_PROPERTY(QVariantList metricCells READ metricCells NOTIFY changed)
    // One row per cockpit card, keyed by the domain: its map under "card" (see domainRow in
    // the source). Rows change in place, so the cards stay while their numbers move.
    Q_PROPERTY(CalendarRowsModel *domains READ domainRows CONSTANT)
    Q_PROPERTY(ActivityDays byDay READ byDay NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    Q_PROPERTY(int year READ year NOTIFY changed)
    Q_PROPERTY(QString yearTotalText READ yearTotalText NOTIFY changed)
    // A HeatmapGranularity by position: daily, weekly, cumulative.
    Q_PROPERTY(int heatmapGranularity READ heatmapGranularity WRITE setHeatmapGranularity NOTIFY granularityChanged)
    Q_PROPERTY(QStringList heatmapLabels READ heatmapLabels CONSTANT)
    Q_PROPERTY(EnumChoiceNotifier *trendRange READ trendRange NOTIFY changed)
    Q_PROPERTY(EnumChoiceNotifier *trendGranularity READ trendGranularity NOTIFY changed)
    Q_PROPERTY(TrendSeriesNotifier *trendSeries READ trendSeries NOTIFY changed)

public:
    explicit StatsViewState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    // The inputs as the providers hand them (tests without a container).
    void setInputs(const TaskStats &taskStats, const ActivityStats &activity, int year,
                   const QList<DomainCardData> &cards, const QDateTime &now);

    QVariantList activeCells() const { return m_activeCells; }
    QVariantList metricCells() const { return m_metricCells; }
    QVariantList domains() const { return m_domains; }
    CalendarRowsModel *domainRows() { return &m_domainRows; }
    ActivityDays byDay() const { return m_byDay; }
    QDateTime now() const { return m_now; }
    int year() const { return m_year; }
    QString yearTotalText() const { return m_yearTotalText; }
    int heatmapGranularity() const;
    void setHeatmapGranularity(int index);
    QStringList heatmapLabels() const;
    EnumChoiceNotifier *trendRange() const;
    EnumChoiceNotifier *trendGranularity() const;
    TrendSeriesNotifier *trendSeries() const;

    // A tap on a cockpit card on the phone: a task domain filters the task tab by its category
    // and shows that tab (and gives true); "cabinet" and "knowledge" open their pages.
    Q_INVOKABLE bool openDomain(const QString &key);
    // The desktop shell's handling: a task domain filters the workbench by its category and
    // shows it; "cabinet" and "knowledge" show their sections.
    Q_INVOKABLE void openDomainOnDesktop(const QString &key);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    void granularityChanged();

private:
    void scheduleRefresh();
    void refresh();

    QPointer<ProviderContainer> m_providers;
    HeatmapGranularityNotifier m_ownGranularity;
    QVariantList m_activeCells;
    QVariantList m_metricCells;
    QVariantList m_domains;
    CalendarRowsModel m_domainRows;
    ActivityDays m_byDay;
    QDateTime m_now;
    int m_year = 0;
    QString m_yearTotalText;
    bool m_refreshQueued = false;
};
