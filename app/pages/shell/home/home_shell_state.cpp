#include "pages/shell/home/home_shell_state.h"

#include "core/devices/share_in_controller.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QGuiApplication>

namespace {

// Set while a sheet opened by a launcher shortcut shows; it belongs to the process, so a
// second shell on the navigation stack sees it too.
bool shortcutSheetShowing = false;

}  // namespace

TabIndexNotifier &TabIndexNotifier::of(ProviderContainer &providers)
{
    return providers.pageStates().homeTab.orMake([&] { return new TabIndexNotifier(&providers); });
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
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &HomeShellState::applicationStateChanged);
}

HomeShellState::~HomeShellState()
{
    if (m_providers)
        AppShortcuts::setOnShortcut(m_providers->devices().platformChannels(), {});
}

void HomeShellState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    m_index = &TabIndexNotifier::of(providers);
    connect(m_index, &TabIndexNotifier::changed, this, &HomeShellState::tabIndexChanged);
    connect(&providers.devices().shareInProvider(), &ShareInController::itemsChanged, this,
            &HomeShellState::updateSharedFileCount);
    AppShortcuts::setOnShortcut(providers.devices().platformChannels(), [self = QPointer<HomeShellState>(this)] {
        if (self)
            self->pullPendingShortcut();
    });
    emit tabIndexChanged();
    updateSharedFileCount();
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

void HomeShellState::updateSharedFileCount()
{
    const int count = m_providers ? int(m_providers->devices().shareInProvider().items().size()) : 0;
    if (count == m_sharedFileCount)
        return;
    m_sharedFileCount = count;
    emit sharedFileCountChanged();
}

void HomeShellState::openShareIn()
{
    if (m_providers)
        m_providers->shell().navigator()->push(QStringLiteral("/share-in"));
}

void HomeShellState::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive || !m_providers)
        return;
    m_providers->devices().shareInProvider().pullFromPlatform();
    pullPendingShortcut();
}

void HomeShellState::pullPendingShortcut()
{
    if (!m_providers)
        return;
    // The answer arrives later; a shell destroyed meanwhile drops it with its context.
    AppShortcuts::takeTarget(m_providers->devices().platformChannels())
        .then(this,
              [this](const std::optional<ShortcutTarget> &target) {
                  if (!target || shortcutSheetShowing)
                      return;
                  shortcutSheetShowing = true;
                  if (landingOf(*target) == ShortcutLanding::recordPanel)
                      emit recordSheetRequested();
                  else
                      emit minimalTaskSheetRequested();
              })
        .onFailed(this, [] {});
}

void HomeShellState::shortcutSheetClosed()
{
    shortcutSheetShowing = false;
}

bool HomeShellState::shortcutSheetOpen()
{
    return shortcutSheetShowing;
}
