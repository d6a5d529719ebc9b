#include "pages/shell/desktop/desktop_state.h"

#include "providers/provider_container.h"

void DesktopSectionNotifier::set(DesktopSection section)
{
    if (section == m_section)
        return;
    m_section = section;
    emit changed();
    m_layout.applySectionLayout(section);
}

void DesktopSelectedTaskNotifier::set(std::optional<qint64> id)
{
    if (id == m_id)
        return;
    m_id = id;
    emit changed();
}

void DesktopSearchNotifier::set(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

void DesktopTaskSelectionNotifier::update(const TaskSelectionState &state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit changed();
}

bool DesktopTaskSelectionNotifier::rowTap(qint64 id, bool ctrl, bool shift, const QList<qint64> &visibleOrder)
{
    const TaskRowTapResult result = taskRowTapForSelection(m_state, id, ctrl, shift, visibleOrder);
    update(result.state);
    return result.handled;
}

void DesktopTaskSelectionNotifier::selectAll(const QList<qint64> &visibleOrder)
{
    update({visibleOrder, std::nullopt});
}

void DesktopTaskSelectionNotifier::clear()
{
    if (m_state.active())
        update({});
}

DesktopState::DesktopState(PreferenceStore &prefs, QObject *parent)
    : QObject(parent), layout(prefs), section(layout), selectedTask(), search(), selection()
{
}

DesktopState &DesktopState::of(ProviderContainer &providers)
{
    return providers.pageStates().desktop.orMake(
        [&] { return new DesktopState(providers.foundation().prefsProvider(), &providers); });
}
