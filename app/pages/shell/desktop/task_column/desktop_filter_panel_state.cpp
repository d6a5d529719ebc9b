#include "pages/shell/desktop/task_column/desktop_filter_panel_state.h"

#include "providers/page_providers.h"
#include "providers/provider_container.h"

namespace {

QVariantMap option(const QString &label, int count, bool selected)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("count"), count}, {QStringLiteral("selected"), selected}};
}

}  // namespace

DesktopFilterPanelState::DesktopFilterPanelState(QObject *parent) : QObject(parent) {}

void DesktopFilterPanelState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void DesktopFilterPanelState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    const std::vector<ProviderNotifier *> inputs{
        &providers.taskList().taskFilterCountsProvider(), &providers.taskList().categoryFilterCountsProvider(),
        &providers.tasks().categoryOptionsProvider(), providers.taskList().taskFilterProvider(),
        providers.taskList().categoryFilterProvider()};
    for (ProviderNotifier *input : inputs)
        connect(input, &ProviderNotifier::changed, this, &DesktopFilterPanelState::changed);
    emit changed();
}

QVariantList DesktopFilterPanelState::categoryOptions() const
{
    if (!m_providers)
        return {option(QStringLiteral("全部类目"), 0, true)};
    const NamedCounts &counts = m_providers->taskList().categoryFilterCountsProvider().value();
    const std::optional<QString> &chosen = m_providers->taskList().categoryFilterProvider()->value();
    QVariantList options{option(QStringLiteral("全部类目"), counts.all, !chosen)};
    for (const QString &name : m_providers->tasks().categoryOptionsProvider().value()) {
        int count = 0;
        for (const auto &[entry, n] : counts.byName) {
            if (entry == name)
                count = n;
        }
        options.append(option(name, count, chosen == name));
    }
    return options;
}

QVariantList DesktopFilterPanelState::statusOptions() const
{
    QVariantList options;
    const TaskFilter current = m_providers ? m_providers->taskList().taskFilterProvider()->value() : TaskFilter::all;
    for (TaskFilter filter : EnumValues<TaskFilter>::all) {
        int count = 0;
        if (m_providers) {
            for (const auto &[entry, n] : m_providers->taskList().taskFilterCountsProvider().value()) {
                if (entry == filter)
                    count = n;
            }
        }
        options.append(option(labelOf(filter), count, filter == current));
    }
    return options;
}

bool DesktopFilterPanelState::canClear() const
{
    return m_providers
           && (m_providers->taskList().categoryFilterProvider()->value()
               || m_providers->taskList().taskFilterProvider()->value() != TaskFilter::all);
}

void DesktopFilterPanelState::chooseCategory(int index)
{
    if (!m_providers)
        return;
    const QStringList names = m_providers->tasks().categoryOptionsProvider().value();
    if (index <= 0)
        m_providers->taskList().categoryFilterProvider()->clear();
    else if (index <= names.size())
        m_providers->taskList().categoryFilterProvider()->set(names.at(index - 1));
}

void DesktopFilterPanelState::chooseStatus(int index)
{
    if (m_providers && index >= 0 && index < int(EnumValues<TaskFilter>::all.size()))
        m_providers->taskList().taskFilterProvider()->setValue(EnumValues<TaskFilter>::all[index]);
}

void DesktopFilterPanelState::clearFilters()
{
    if (!m_providers)
        return;
    m_providers->taskList().categoryFilterProvider()->clear();
    m_providers->taskList().taskFilterProvider()->setValue(TaskFilter::all);
    emit cleared();
}
