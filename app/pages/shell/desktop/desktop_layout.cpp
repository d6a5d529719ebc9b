#include "pages/shell/desktop/desktop_layout.h"

#include "core/platform/preference_store.h"

#include <algorithm>
#include <cmath>

const QString DesktopLayoutNotifier::sideCollapsedKey = QStringLiteral("desktop_side_collapsed");
const QString DesktopLayoutNotifier::midCollapsedKey = QStringLiteral("desktop_mid_collapsed");
const QString DesktopLayoutNotifier::sideWidthKey = QStringLiteral("desktop_side_width");
const QString DesktopLayoutNotifier::midWidthKey = QStringLiteral("desktop_mid_width");
const QString DesktopLayoutNotifier::recordsExpandedKey = QStringLiteral("desktop_records_expanded");

DesktopLayoutNotifier::DesktopLayoutNotifier(PreferenceStore &prefs, QObject *parent)
    : ProviderNotifier(parent), m_prefs(prefs)
{
    using L = DesktopLayoutState;
    m_state.sideCollapsed = prefs.getBool(sideCollapsedKey).value_or(false);
    m_state.midCollapsed = prefs.getBool(midCollapsedKey).value_or(false);
    m_state.sideWidth = clamp(prefs.getDouble(sideWidthKey).value_or(L::kSideDefault), L::kSideMin, L::kSideMax);
    m_state.midWidth = clamp(prefs.getDouble(midWidthKey).value_or(L::kMidDefault), L::kMidMin, L::kMidMax);
    m_state.recordsExpanded = prefs.getBool(recordsExpandedKey).value_or(true);
}

double DesktopLayoutNotifier::clamp(double value, double min, double max)
{
    if (!std::isfinite(value))
        return min;
    return std::clamp(value, min, max);
}

void DesktopLayoutNotifier::update(const DesktopLayoutState &state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit changed();
}

void DesktopLayoutNotifier::setSideWidth(double width)
{
    DesktopLayoutState next = m_state;
    next.sideWidth = clamp(width, DesktopLayoutState::kSideMin, DesktopLayoutState::kSideMax);
    update(next);
}

void DesktopLayoutNotifier::setMidWidth(double width)
{
    DesktopLayoutState next = m_state;
    next.midWidth = clamp(width, DesktopLayoutState::kMidMin, DesktopLayoutState::kMidMax);
    update(next);
}

void DesktopLayoutNotifier::endSideDrag()
{
    m_prefs.setDoubleSoon(sideWidthKey, m_state.sideWidth);
}

void DesktopLayoutNotifier::endMidDrag()
{
    m_prefs.setDoubleSoon(midWidthKey, m_state.midWidth);
}

void DesktopLayoutNotifier::resetSideWidth()
{
    setSideWidth(DesktopLayoutState::kSideDefault);
    m_prefs.setDoubleSoon(sideWidthKey, DesktopLayoutState::kSideDefault);
}

void DesktopLayoutNotifier::resetMidWidth()
{
    setMidWidth(DesktopLayoutState::kMidDefault);
    m_prefs.setDoubleSoon(midWidthKey, DesktopLayoutState::kMidDefault);
}

void DesktopLayoutNotifier::toggleSide()
{
    DesktopLayoutState next = m_state;
    next.sideCollapsed = !next.sideCollapsed;
    update(next);
    m_prefs.setBoolSoon(sideCollapsedKey, next.sideCollapsed);
}

void DesktopLayoutNotifier::toggleMid()
{
    DesktopLayoutState next = m_state;
    next.midCollapsed = !next.midCollapsed;
    next.midAwayForSection = false;
    update(next);
    m_prefs.setBoolSoon(midCollapsedKey, next.midCollapsed);
}

void DesktopLayoutNotifier::toggleRecords()
{
    DesktopLayoutState next = m_state;
    next.recordsExpanded = !next.recordsExpanded;
    update(next);
    m_prefs.setBoolSoon(recordsExpandedKey, next.recordsExpanded);
}

void DesktopLayoutNotifier::applySectionLayout(DesktopSection section)
{
    const bool collapsed = section != DesktopSection::workbench;
    if (collapsed == m_state.midCollapsed)
        return;
    DesktopLayoutState next = m_state;
    next.midCollapsed = collapsed;
    next.midAwayForSection = collapsed;
    update(next);
    m_prefs.setBoolSoon(midCollapsedKey, collapsed);
}
