/*
 * Gathers the chart's inputs and rebuilds the body whenever one of them changes. Setters ignore an
 * equal value, store a new one, emit inputsChanged() and call recompute(); the notifiers' own
 * signals lead to recompute() directly. The select and toggle methods only change a notifier, so a
 * choice comes back through its signal.
 */
#include "design_system/trend_chart_state.h"

#include <algorithm>

TrendChartState::TrendChartState(QObject *parent)
    : QObject(parent), m_ownRange(new TrendRangeNotifier(this)), m_ownGranularity(new TrendGranularityNotifier(this)),
      m_ownSeries(new TrendSeriesNotifier(this))
{
    watch(m_ownRange, nullptr);
    watch(m_ownGranularity, nullptr);
    watch(m_ownSeries, nullptr);
    recompute();
}

template<class E>
E TrendChartState::valueOf(const EnumChoiceNotifier *choice)
{
    // A notifier of another enumeration could hold a position past this one's values.
    const auto &all = EnumValues<E>::all;
    // A negative index takes the first value and one past the end takes the last. The lower bound
    // is applied before the conversion to size_t, where a negative number would turn into a huge
    // one.
    return all[std::min(size_t(std::max(choice->index(), 0)), all.size() - 1)];
}

void TrendChartState::watch(QObject *notifier, QObject *previous)
{
    if (previous)
        disconnect(previous, nullptr, this, nullptr);
    if (auto *choice = qobject_cast<EnumChoiceNotifier *>(notifier))
        connect(choice, &EnumChoiceNotifier::stateChanged, this, &TrendChartState::recompute);
    if (auto *series = qobject_cast<TrendSeriesNotifier *>(notifier))
        connect(series, &TrendSeriesNotifier::visibleChanged, this, &TrendChartState::recompute);
}

void TrendChartState::setRange(EnumChoiceNotifier *range)
{
    EnumChoiceNotifier *next = range ? range : m_ownRange;
    if (next == this->range())
        return;
    // Must run before m_range is replaced: range() still returns the old notifier here, which
    // watch() has to disconnect.
    watch(next, this->range());
    m_range = next;
    emit inputsChanged();
    recompute();
}

void TrendChartState::setGranularity(EnumChoiceNotifier *granularity)
{
    EnumChoiceNotifier *next = granularity ? granularity : m_ownGranularity;
    if (next == this->granularity())
        return;
    watch(next, this->granularity());
    m_granularity = next;
    emit inputsChanged();
    recompute();
}

void TrendChartState::setSeries(TrendSeriesNotifier *series)
{
    TrendSeriesNotifier *next = series ? series : m_ownSeries;
    if (next == this->series())
        return;
    watch(next, this->series());
    m_series = next;
    emit inputsChanged();
    recompute();
}

void TrendChartState::setByDay(const ActivityDays &byDay)
{
    if (byDay == m_byDay)
        return;
    m_byDay = byDay;
    emit inputsChanged();
    recompute();
}

void TrendChartState::setNow(const QDateTime &now)
{
    // The body depends only on the date, so a later time on the same day recomputes an equal body
    // and bodyChanged() stays silent.
    if (now == m_now)
        return;
    m_now = now;
    emit inputsChanged();
    recompute();
}

void TrendChartState::setAvailableWidth(qreal width)
{
    if (width == m_width)
        return;
    m_width = width;
    emit inputsChanged();
    recompute();
}

void TrendChartState::recompute()
{
    TrendBody body =
        buildTrendBody(m_byDay.map, m_now, valueOf<TrendRange>(range()), valueOf<TrendGranularity>(granularity()),
                       addedVisible(), completedVisible(), m_width);
    // Sent on each recompute, before the new body is stored: a slot that reads body() here still
    // gets the old one. bodyChanged() follows the store, because TrendPlot reads the body from its
    // slot.
    emit choicesChanged();
    if (body == m_body)
        return;
    m_body = std::move(body);
    emit bodyChanged();
}
