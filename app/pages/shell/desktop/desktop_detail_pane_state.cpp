#include "pages/shell/desktop/desktop_detail_pane_state.h"

#include "pages/shell/desktop/desktop_state.h"
#include "providers/listed_task.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

DesktopDetailPaneState::DesktopDetailPaneState(QObject *parent) : QObject(parent) {}

void DesktopDetailPaneState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void DesktopDetailPaneState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    m_desktop = &DesktopState::of(providers);
    connect(&m_desktop->section, &ProviderNotifier::changed, this, &DesktopDetailPaneState::changed);
    connect(&m_desktop->selectedTask, &ProviderNotifier::changed, this, &DesktopDetailPaneState::follow);
    connect(providers.taskList().taskFilterProvider(), &ProviderNotifier::changed, this,
            &DesktopDetailPaneState::changed);
    follow();
}

// Listens to the chosen task's stream only, and to no other task's.
void DesktopDetailPaneState::follow()
{
    disconnect(m_taskConnection);
    m_task.reset();
    m_listed.reset();
    if (const std::optional<qint64> id = selectedId()) {
        m_task = m_providers->tasks().taskByIdProvider(*id);
        // The row the task column listed shows the task in the frame that marks it chosen,
        // not a frame after its own stream has read it.
        if (!m_task->hasValue() && !m_task->error())
            m_listed = listedTask(*m_providers, *id);
        m_taskConnection =
            connect(m_task.get(), &ProviderNotifier::changed, this, &DesktopDetailPaneState::taskRowChanged);
        if (leaveGoneTask())
            return;
    }
    emit changed();
}

void DesktopDetailPaneState::taskRowChanged()
{
    if (m_listed && listedWasTheFirstValue(*m_task, m_listed))
        return;
    if (!leaveGoneTask())
        emit changed();
}

// A task deleted or moved to the recycle bin anywhere (the radial menu, the selection bar,
// sync) leaves the pane at once: nothing of it stays to edit or complete.
bool DesktopDetailPaneState::leaveGoneTask()
{
    const std::optional<qint64> id = selectedId();
    if (!id)
        return false;
    const auto *row = m_task ? m_task->latest() : nullptr;
    if (!row || (row->has_value() && !(*row)->deletedAt()))
        return false;
    m_desktop->selectedTask.set(std::nullopt);
    return true;
}

std::optional<qint64> DesktopDetailPaneState::selectedId() const
{
    return m_desktop ? m_desktop->selectedTask.value() : std::nullopt;
}

QString DesktopDetailPaneState::section() const
{
    return nameOf(m_desktop ? m_desktop->section.value() : DesktopSection::workbench);
}

bool DesktopDetailPaneState::workbench() const
{
    return !m_desktop || m_desktop->section.value() == DesktopSection::workbench;
}

bool DesktopDetailPaneState::moduleSection() const
{
    return m_desktop && moduleOf(m_desktop->section.value()).has_value();
}

QString DesktopDetailPaneState::title() const
{
    return desktopPaneTitle(m_desktop ? m_desktop->section.value() : DesktopSection::workbench);
}

QString DesktopDetailPaneState::caption() const
{
    return desktopPaneCaption(m_desktop ? m_desktop->section.value() : DesktopSection::workbench);
}

QUrl DesktopDetailPaneState::bodyUrl() const
{
    return desktopPaneBody(m_desktop ? m_desktop->section.value() : DesktopSection::workbench).page;
}

QVariantMap DesktopDetailPaneState::bodyProperties() const
{
    return desktopPaneBody(m_desktop ? m_desktop->section.value() : DesktopSection::workbench).properties;
}

bool DesktopDetailPaneState::taskShown() const
{
    const std::optional<qint64> id = selectedId();
    if (!id)
        return false;
    const Task *row = shownRow();
    return row && !row->deletedAt();
}

const Task *DesktopDetailPaneState::shownRow() const
{
    return m_task ? streamedOrListed(*m_task, m_listed) : nullptr;
}

double DesktopDetailPaneState::taskId() const
{
    return double(selectedId().value_or(0));
}

QString DesktopDetailPaneState::taskTitle() const
{
    if (!taskShown())
        return QString();
    return shownRow()->name();
}

QString DesktopDetailPaneState::breadcrumb() const
{
    if (!taskShown())
        return QString();
    return QStringLiteral("工作台") + labelOf(m_providers->taskList().taskFilterProvider()->value())
           + QStringLiteral("  ›  ") + taskTitle();
}

QString DesktopDetailPaneState::emptyText() const
{
    return selectedId() ? QStringLiteral("加载中…") : QStringLiteral("从中间列表选择任务");
}

void DesktopDetailPaneState::taskDeleted()
{
    if (m_desktop)
        m_desktop->selectedTask.set(std::nullopt);
}
