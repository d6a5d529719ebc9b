#include "pages/shell/desktop/desktop_shell_state.h"

#include "pages/shell/desktop/desktop_state.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <utility>

DesktopShellState::DesktopShellState(QObject *parent) : QObject(parent)
{
    m_searchPause.setSingleShot(true);
    m_searchPause.setInterval(kTypingPauseMs);
    connect(&m_searchPause, &QTimer::timeout, this, &DesktopShellState::passSearchOn);
}

DesktopShellState::~DesktopShellState()
{
    passSearchOn();
}

void DesktopShellState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void DesktopShellState::attach(ProviderContainer &providers)
{
    m_state = &DesktopState::of(providers);
    connect(&m_state->layout, &ProviderNotifier::changed, this, &DesktopShellState::layoutChanged);
    connect(&m_state->section, &ProviderNotifier::changed, this, &DesktopShellState::sectionChanged);
    connect(&m_state->selectedTask, &ProviderNotifier::changed, this, &DesktopShellState::selectedTaskChanged);
    connect(&m_state->search, &ProviderNotifier::changed, this, &DesktopShellState::searchTextChanged);
    emit layoutChanged();
    emit sectionChanged();
    emit selectedTaskChanged();
    emit searchTextChanged();
}

bool DesktopShellState::sideCollapsed() const
{
    return m_state && m_state->layout.state().sideCollapsed;
}

bool DesktopShellState::midCollapsed() const
{
    return m_state && m_state->layout.state().midCollapsed;
}

QString DesktopShellState::sideToggleTip() const
{
    return sideCollapsed() ? QStringLiteral("显示侧栏") : QStringLiteral("隐藏侧栏");
}

QString DesktopShellState::midToggleTip() const
{
    return midCollapsed() ? QStringLiteral("显示任务列表") : QStringLiteral("隐藏任务列表");
}

bool DesktopShellState::midKept() const
{
    return m_state && m_state->layout.state().midCollapsed && m_state->layout.state().midAwayForSection;
}

double DesktopShellState::sideWidth() const
{
    return m_state ? m_state->layout.state().sideWidth : DesktopLayoutState::kSideDefault;
}

double DesktopShellState::midWidth() const
{
    return m_state ? m_state->layout.state().midWidth : DesktopLayoutState::kMidDefault;
}

bool DesktopShellState::recordsExpanded() const
{
    return !m_state || m_state->layout.state().recordsExpanded;
}

QString DesktopShellState::section() const
{
    return nameOf(m_state ? m_state->section.value() : DesktopSection::workbench);
}

QString DesktopShellState::sectionTitle() const
{
    return desktopSectionTitle(m_state ? m_state->section.value() : DesktopSection::workbench);
}

double DesktopShellState::selectedTaskId() const
{
    return m_state ? double(m_state->selectedTask.value().value_or(0)) : 0;
}

QString DesktopShellState::searchText() const
{
    if (m_typedSearch)
        return *m_typedSearch;
    return m_state ? m_state->search.value() : QString();
}

void DesktopShellState::setSearchText(const QString &text)
{
    if (!m_state)
        return;
    m_typedSearch = text;
    m_searchPause.start();
}

void DesktopShellState::passSearchOn()
{
    const std::optional<QString> typed = std::exchange(m_typedSearch, std::nullopt);
    if (m_state && typed)
        m_state->search.set(*typed);
}

void DesktopShellState::setSideWidth(double width)
{
    if (m_state)
        m_state->layout.setSideWidth(width);
}

void DesktopShellState::setMidWidth(double width)
{
    if (m_state)
        m_state->layout.setMidWidth(width);
}

void DesktopShellState::endSideDrag()
{
    if (m_state)
        m_state->layout.endSideDrag();
}

void DesktopShellState::endMidDrag()
{
    if (m_state)
        m_state->layout.endMidDrag();
}

void DesktopShellState::resetSideWidth()
{
    if (m_state)
        m_state->layout.resetSideWidth();
}

void DesktopShellState::resetMidWidth()
{
    if (m_state)
        m_state->layout.resetMidWidth();
}

void DesktopShellState::toggleSide()
{
    if (m_state)
        m_state->layout.toggleSide();
}

void DesktopShellState::toggleMid()
{
    if (m_state)
        m_state->layout.toggleMid();
}

void DesktopShellState::toggleRecords()
{
    if (m_state)
        m_state->layout.toggleRecords();
}

void DesktopShellState::chooseSection(const QString &name)
{
    if (!m_state)
        return;
    if (const std::optional<DesktopSection> section = enumFromName<DesktopSection>(name))
        m_state->section.set(*section);
}

void DesktopShellState::showTask(double id)
{
    if (m_state)
        m_state->selectedTask.set(id > 0 ? std::optional<qint64>(qint64(id)) : std::nullopt);
}

bool DesktopShellState::clearSelection()
{
    if (!m_state || !m_state->selection.value().active())
        return false;
    m_state->selection.clear();
    return true;
}
