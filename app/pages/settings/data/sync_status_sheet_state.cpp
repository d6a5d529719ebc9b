#include "pages/settings/data/sync_status_sheet_state.h"

#include "core/sync/attachment_upload_progress.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_meta_store.h"
#include "core/sync/sync_status.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

SyncStatusSheetState::SyncStatusSheetState(QObject *parent) : QObject(parent) {}

void SyncStatusSheetState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void SyncStatusSheetState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    connect(providers.sync().syncStatusProvider(), &SyncStatusNotifier::changed, this, &SyncStatusSheetState::changed);
    connect(providers.account().authStateProvider(), &AuthController::stateChanged, this,
            &SyncStatusSheetState::changed);
    connect(providers.sync().uploadProgress(), &AttachmentUploadProgressNotifier::changed, this,
            &SyncStatusSheetState::changed);
    emit changed();
    refresh();
}

bool SyncStatusSheetState::accountMode() const
{
    if (!m_providers)
        return false;
    const AuthState &auth = m_providers->account().authStateProvider()->state();
    return auth.loggedIn && !auth.guest;
}

QString SyncStatusSheetState::phaseText() const
{
    if (!m_providers)
        return QStringLiteral("本地模式");
    switch (m_providers->sync().syncStatusProvider()->state().phase) {
    case SyncPhase::offline:
        return QStringLiteral("离线待同步");
    case SyncPhase::pulling:
    case SyncPhase::pushing:
        return QStringLiteral("正在同步…");
    case SyncPhase::synced:
        return QStringLiteral("已同步");
    case SyncPhase::idle:
        break;
    }
    return QStringLiteral("本地模式");
}

QString SyncStatusSheetState::phaseTone() const
{
    if (!m_providers)
        return QStringLiteral("neutral");
    switch (m_providers->sync().syncStatusProvider()->state().phase) {
    case SyncPhase::offline:
        return QStringLiteral("warning");
    case SyncPhase::pulling:
    case SyncPhase::pushing:
        return QStringLiteral("accent");
    case SyncPhase::synced:
        return QStringLiteral("success");
    case SyncPhase::idle:
        break;
    }
    return QStringLiteral("neutral");
}

QString SyncStatusSheetState::badgeText() const
{
    return m_providers ? m_providers->sync().syncStatusProvider()->badgeText() : SyncStatus::initial().badgeText();
}

QString SyncStatusSheetState::accountText() const
{
    if (!accountMode())
        return QStringLiteral("未登录（游客数据仅存本机）");
    return m_providers->account().authStateProvider()->state().name;
}

QString SyncStatusSheetState::lastPushText() const
{
    return pushTimeText(m_lastPush,
                        m_providers ? m_providers->foundation().clock().now() : QDateTime::currentDateTime());
}

QString SyncStatusSheetState::channelText() const
{
    if (!accountMode())
        return QStringLiteral("登录后开启");
    return m_channel ? QStringLiteral("已连接") : QStringLiteral("未连接（定时兜底）");
}

QString SyncStatusSheetState::uploadText() const
{
    return m_providers ? m_providers->sync().uploadProgress()->summaryLabel() : QString();
}

bool SyncStatusSheetState::uploading() const
{
    return m_providers && m_providers->sync().uploadProgress()->state().fraction().has_value();
}

double SyncStatusSheetState::uploadFraction() const
{
    return m_providers ? m_providers->sync().uploadProgress()->state().fraction().value_or(0.0) : 0.0;
}

QString SyncStatusSheetState::skippedNotice() const
{
    return m_providers ? m_providers->sync().syncStatusProvider()->skippedNotice() : QString();
}

QString SyncStatusSheetState::pushTimeText(const std::optional<QDateTime> &time, const QDateTime &now)
{
    if (!time)
        return QStringLiteral("尚未同步");
    const QDateTime local = time->toLocalTime();
    const QDateTime today = now.toLocalTime();
    if (local.date() == today.date())
        return local.toString(QStringLiteral("HH:mm"));
    if (local.date().year() == today.date().year())
        return QStringLiteral("%1月%2日 ").arg(local.date().month()).arg(local.date().day())
               + local.toString(QStringLiteral("HH:mm"));
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void SyncStatusSheetState::refresh()
{
    if (!m_providers)
        return;
    SyncEngineLink *link = m_providers->sync().syncEngineProvider();
    SyncEngine *engine = link ? link->engine() : nullptr;
    const bool channel = engine && engine->wsConnected();
    const std::optional<QDateTime> statusTime = m_providers->sync().syncStatusProvider()->state().lastSyncedAt;
    const int refresh = ++m_refreshes;
    if (!accountMode()) {
        m_lastPush.reset();
        m_channel = channel;
        emit changed();
        return;
    }
    AuthController *auth = m_providers->account().authStateProvider();
    SyncMetaStore store(m_providers->foundation().dbProvider(),
                        syncNamespace(false, std::nullopt, auth->accountBaseName()), m_providers->foundation().clock());
    const auto apply = [this, refresh, channel, statusTime](std::optional<QDateTime> latest) {
        if (refresh != m_refreshes)
            return;
        m_lastPush = latest ? latest : statusTime;
        m_channel = channel;
        emit changed();
    };
    settleFuture(
        store.load(), this,
        [apply](const SyncMetaMap &map) {
            std::optional<QDateTime> latest;
            for (const QString &key : map.keys()) {
                const QString pushed = map.value(key).value(QStringLiteral("p"));
                QDateTime time = QDateTime::fromString(pushed, Qt::ISODateWithMs);
                if (!time.isValid())
                    time = QDateTime::fromString(pushed, Qt::ISODate);
                if (time.isValid() && (!latest || time > *latest))
                    latest = time;
            }
            apply(latest);
        },
        [apply](const QString &) { apply(std::nullopt); });
}

void SyncStatusSheetState::syncNow()
{
    if (m_syncing || !m_providers)
        return;
    SyncEngineLink *link = m_providers->sync().syncEngineProvider();
    SyncEngine *engine = link ? link->engine() : nullptr;
    m_syncing = true;
    emit changed();
    const auto done = [this] {
        if (!m_providers)
            return;
        const bool offline = m_providers->sync().syncStatusProvider()->state().phase == SyncPhase::offline;
        refresh();
        m_syncing = false;
        emit changed();
        if (offline)
            emit toast(QStringLiteral("同步失败：网络不可用，稍后会自动重试"), QStringLiteral("wifi_off"));
        else
            emit toast(QStringLiteral("同步完成"), QStringLiteral("sync"));
    };
    if (!engine) {
        done();
        return;
    }
    settleFuture(engine->pullThenPush(), this, done, [done](const QString &) { done(); });
}

void SyncStatusSheetState::goSignIn()
{
    if (!m_providers)
        return;
    AppNavigator *navigator = m_providers->shell().navigator();
    QFuture<void> signedOut = m_providers->sync().signOut();
    // The sheet is gone by then: the navigator carries the last step.
    onFutureResult(signedOut, navigator, [navigator] { navigator->replaceAll(QStringLiteral("/login")); });
    emit closeRequested();
}
