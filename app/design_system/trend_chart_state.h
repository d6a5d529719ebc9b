#pragma once

#include "app_export.h"

#include "core/reports/trend_options.h"
#include "design_system/activity_days.h"
#include "design_system/trend_chart_data.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The state behind TrendChartCard: reads the window, the bucket size and the visible series
// from the trend notifiers, changes them from the card's switches and chips, and derives the
// body to draw from the per-day activity. Without notifiers of its own it keeps private ones
// (the component gallery); the statistics page hands in the app-wide ones.
class LEDRA_APP_EXPORT TrendChartState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(EnumChoiceNotifier *range READ range WRITE setRange NOTIFY inputsChanged)
    Q_PROPERTY(EnumChoiceNotifier *granularity READ granularity WRITE setGranularity NOTIFY inputsChanged)
    Q_PROPERTY(TrendSeriesNotifier *series READ series WRITE setSeries NOTIFY inputsChanged)
    Q_PROPERTY(ActivityDays byDay READ byDay WRITE setByDay NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY inputsChanged)
    // The width the body may take; a window too narrow for bars shows weekly lines.
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY inputsChanged)
    Q_PROPERTY(BodyKind bodyKind READ bodyKind NOTIFY bodyChanged)
    Q_PROPERTY(int rangeIndex READ rangeIndex NOTIFY choicesChanged)
    Q_PROPERTY(int granularityIndex READ granularityIndex NOTIFY choicesChanged)
    Q_PROPERTY(bool addedVisible READ addedVisible NOTIFY choicesChanged)
    Q_PROPERTY(bool completedVisible READ completedVisible NOTIFY choicesChanged)
    Q_PROPERTY(QStringList rangeLabels READ rangeLabels CONSTANT)
    Q_PROPERTY(QStringList granularityLabels READ granularityLabels CONSTANT)
    Q_PROPERTY(QList<qreal> emptyDashStarts READ emptyDashStarts CONSTANT)

public:
    enum BodyKind { Empty, Bars, Lines };
    Q_ENUM(BodyKind)

    explicit TrendChartState(QObject *parent = nullptr);

    EnumChoiceNotifier *range() const { return m_range ? m_range.data() : m_ownRange; }
    void setRange(EnumChoiceNotifier *range);
    EnumChoiceNotifier *granularity() const { return m_granularity ? m_granularity.data() : m_ownGranularity; }
    void setGranularity(EnumChoiceNotifier *granularity);
    TrendSeriesNotifier *series() const { return m_series ? m_series.data() : m_ownSeries; }
    void setSeries(TrendSeriesNotifier *series);
    ActivityDays byDay() const { return m_byDay; }
    void setByDay(const ActivityDays &byDay);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);
    qreal availableWidth() const { return m_width; }
    void setAvailableWidth(qreal width);

    const TrendBody &body() const { return m_body; }
    BodyKind bodyKind() const { return BodyKind(m_body.kind); }
    int rangeIndex() const { return range()->index(); }
    int granularityIndex() const { return granularity()->index(); }
    bool addedVisible() const { return series()->addedVisible(); }
    bool completedVisible() const { return series()->completedVisible(); }
    QStringList rangeLabels() const { return m_ownRange->labels(); }
    QStringList granularityLabels() const { return m_ownGranularity->labels(); }
    // The dashes of the empty state's 96-wide line.
    QList<qreal> emptyDashStarts() const { return dashStarts(96); }

    // The switches and chips. A tap on the selected segment sets the same value again.
    Q_INVOKABLE void selectRange(int index) { range()->setIndex(index); }
    Q_INVOKABLE void selectGranularity(int index) { granularity()->setIndex(index); }
    Q_INVOKABLE void toggleAdded() { series()->toggle(TrendSeries::added); }
    Q_INVOKABLE void toggleCompleted() { series()->toggle(TrendSeries::completed); }

signals:
    void inputsChanged();
    void choicesChanged();
    // Emitted when the body to draw differs from the one before.
    void bodyChanged();

private:
    void watch(QObject *notifier, QObject *previous);
    template<class E>
    static E valueOf(const EnumChoiceNotifier *choice);
    void recompute();

    TrendRangeNotifier *m_ownRange;
    TrendGranularityNotifier *m_ownGranularity;
    TrendSeriesNotifier *m_ownSeries;
    QPointer<EnumChoiceNotifier> m_range;
    QPointer<EnumChoiceNotifier> m_granularity;
    QPointer<TrendSeriesNotifier> m_series;
    ActivityDays m_byDay;
    QDateTime m_now = QDateTime::currentDateTime();
    qreal m_width = 0;
    TrendBody m_body;
};
