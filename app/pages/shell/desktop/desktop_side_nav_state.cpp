#include "pages/shell/desktop/desktop_side_nav_state.h"

#include "core/sync/sync_status.h"
#include "core/update/package_info.h"
#include "pages/shell/desktop/desktop_section.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <utility>

DesktopSideNavState::DesktopSideNavState(QObject *parent) : QObject(parent) {}

void DesktopSideNavState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void DesktopSideNavState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    m_auth = providers.account().authStateProvider();
    m_update = providers.shell().updateCheckProvider();
    connect(&providers.tasks().tasksProvider(), &ProviderNotifier::changed, this, &DesktopSideNavState::countOpenTasks);
    countOpenTasks();
    connect(m_auth, &AuthController::stateChanged, this, &DesktopSideNavState::changed);
    connect(m_update, &UpdateCheckController::stateChanged, this, &DesktopSideNavState::changed);
    connect(providers.sync().syncStatusProvider(), &SyncStatusNotifier::changed, this, &DesktopSideNavState::changed);
    emit changed();
}

QString DesktopSideNavState::updateButtonLabel(const QString &version)
{
    return version.isEmpty() ? QStringLiteral("发现新版本 · 更新")
                             : QStringLiteral("发现新版本 v") + version + QStringLiteral(" · 更新");
}

QString DesktopSideNavState::accountDisplayName(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("游客") : trimmed;
}

QString DesktopSideNavState::versionText(const QString &applicationVersion)
{
    const QString version = applicationVersion.section(QLatin1Char('+'), 0, 0).trimmed();
    return version.isEmpty() ? PackageInfo::ofBuild().version : version;
}

QRectF DesktopSideNavState::accountMenuRect(const QRectF &card, qreal windowWidth, bool guest)
{
    const qreal estimate = guest ? 96 : 140;
    const qreal top = std::max<qreal>(8, card.top() - (estimate + 12) - 8);
    const qreal bound = std::clamp<qreal>(windowWidth - card.left() - 16, 176, 320);
    const qreal width = std::clamp<qreal>(card.width(), 176, bound);
    return {card.left(), top, width, estimate};
}

void DesktopSideNavState::countOpenTasks()
{
    int open = 0;
    auto &tasks = m_providers->tasks().tasksProvider();
    if (tasks.hasValue() && !tasks.error()) {
        for (const Task &task : *tasks.latest()) {
            if (task.status() != TaskStatus::done)
                ++open;
        }
    }
    m_workbenchCount = open;
    emit changed();
}

bool DesktopSideNavState::updateVisible() const
{
    return m_update && m_update->showsDot();
}

QString DesktopSideNavState::updateLabel() const
{
    if (!m_update || !m_update->state().manifest)
        return updateButtonLabel(QString());
    return updateButtonLabel(m_update->state().manifest->version);
}

QString DesktopSideNavState::versionLabel() const
{
    return QStringLiteral("v") + versionText(QCoreApplication::applicationVersion());
}

QString DesktopSideNavState::syncBadge() const
{
    return m_providers ? m_providers->sync().syncStatusProvider()->badgeText() : SyncStatus().badgeText();
}

QString DesktopSideNavState::syncTone() const
{
    const SyncPhase phase = m_providers ? m_providers->sync().syncStatusProvider()->state().phase : SyncPhase::idle;
    if (phase == SyncPhase::offline)
        return QStringLiteral("offline");
    return phase == SyncPhase::idle ? QStringLiteral("idle") : QStringLiteral("active");
}

QString DesktopSideNavState::accountName() const
{
    return accountDisplayName(m_auth ? m_auth->name() : QString());
}

QString DesktopSideNavState::accountAvatar() const
{
    return m_auth ? m_auth->avatar() : QString();
}

bool DesktopSideNavState::accountOnline() const
{
    return m_auth && m_auth->loggedIn();
}

bool DesktopSideNavState::guest() const
{
    return !m_auth || m_auth->guest();
}

QVariantList DesktopSideNavState::accountMenu() const
{
    const auto entry = [](const QString &key, const QString &label, const QString &icon, bool danger) {
        return QVariantMap{{QStringLiteral("key"), key},
                           {QStringLiteral("label"), label},
                           {QStringLiteral("icon"), icon},
                           {QStringLiteral("danger"), danger}};
    };
    QVariantList entries{
        entry(QStringLiteral("account-menu-logout"), QStringLiteral("退出登录"), QStringLiteral("logout"), false)};
    if (!guest())
        entries.append(entry(QStringLiteral("account-menu-delete"), QStringLiteral("注销账号"),
                             QStringLiteral("delete_forever"), true));
    return entries;
}

QRectF DesktopSideNavState::menuRect(qreal cardX, qreal cardY, qreal cardWidth, qreal cardHeight,
                                     qreal windowWidth) const
{
    return accountMenuRect(QRectF(cardX, cardY, cardWidth, cardHeight), windowWidth, guest());
}

void DesktopSideNavState::chooseAccountMenu(const QString &key)
{
    if (key == QLatin1String("account-menu-logout"))
        emit logoutConfirmationRequested();
    else if (key == QLatin1String("account-menu-delete") && !guest())
        emit deleteAccountRequested();
}

void DesktopSideNavState::logoutConfirmed()
{
    if (!m_auth)
        return;
    if (!m_providers)
        return;
    m_providers->sync().signOut().then(this, [this] {
        if (m_providers)
            m_providers->shell().navigator()->replaceAll(QStringLiteral("/login"));
    });
}

void DesktopSideNavState::openUpdate()
{
    if (!m_update || !m_update->state().manifest)
        return;
    const QString version = m_update->state().manifest->version;
    m_update->dismissDot();
    emit updateDialogRequested(version);
}

QVariantList DesktopSideNavState::moduleEntries()
{
    static const std::pair<DesktopSection, const char *> entries[] = {
        {DesktopSection::moduleMeeting, "desktop_windows"},
        {DesktopSection::moduleDocument, "description"},
        {DesktopSection::moduleTrip, "place"},
        {DesktopSection::moduleSeal, "approval"},
        {DesktopSection::moduleSupply, "inventory_2"},
        {DesktopSection::moduleSchedule, "event"}};
    QVariantList out;
    for (const auto &[section, icon] : entries) {
        out.append(QVariantMap{{QStringLiteral("section"), nameOf(section)},
                               {QStringLiteral("label"), desktopSectionTitle(section)},
                               {QStringLiteral("icon"), QString::fromLatin1(icon)}});
    }
    return out;
}
