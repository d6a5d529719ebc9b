#include "pages/home_shell_state.h"

#include "pages/page_providers.h"
#include "providers/provider_container.h"

TabIndexNotifier &TabIndexNotifier::of(ProviderContainer &providers)
{
    auto *notifier = providers.findChild<TabIndexNotifier *>(QString(), Qt::FindDirectChildrenOnly);
    return notifier ? *notifier : *new TabIndexNotifier(&providers);
}

void TabIndexNotifier::setIndex(int index)
{
    if (index < 0 || index > 4 || index == m_index)
        return;
    m_index = index;
    emit changed();
}

HomeShellState::HomeShellState(QObject *parent) : QObject(parent)
{
    connect(&m_ownIndex, &TabIndexNotifier::changed, this, &HomeShellState::tabIndexChanged);
}

void HomeShellState::attach(ProviderContainer &providers)
{
    m_index = &TabIndexNotifier::of(providers);
    connect(m_index, &TabIndexNotifier::changed, this, &HomeShellState::tabIndexChanged);
    emit tabIndexChanged();
}

void HomeShellState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

int HomeShellState::tabIndex() const
{
    return m_index->index();
}

void HomeShellState::setTabIndex(int index)
{
    m_index->setIndex(index);
}

void HomeShellState::setSharedFileCount(int count)
{
    if (count == m_sharedFileCount)
        return;
    m_sharedFileCount = count;
    emit sharedFileCountChanged();
}
