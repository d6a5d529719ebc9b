#include "pages/shell/boot/root_app_state.h"

#include "core/auth/profile_prefs.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/sync/attachment_uploader.h"
#include "core/sync/sync_status.h"
#include "core/update/app_updater.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "pages/shell/boot/startup_update_prompt.h"
#include "platform/desktop_color_scheme.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QTimer>

RootAppState::RootAppState(ProviderContainer &container, Theme *theme, AppToast *toast, QObject *parent)
    : QObject(parent), m_container(container), m_theme(theme), m_toast(toast)
{
    connect(container.appearance().themeControllerProvider(), &ProviderNotifier::changed, this,
            &RootAppState::applyTheme);
    connect(container.appearance().accentControllerProvider(), &ProviderNotifier::changed, this,
            &RootAppState::applyTheme);
    applyTheme();
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);

    // Both live from the first frame until the process ends.
    container.sync().syncEngineProvider();
    AttachmentUploader &uploader = container.sync().attachmentUploadProvider();
    QPointer<AppToast> toastRef(toast);
    uploader.setOnTooLarge([toastRef](const QString &name) {
        if (toastRef)
            toastRef->show(tooLargeMessage(name), AppToast::Options{QStringLiteral("warning"), {}, {}});
    });

    // What sync has to tell (another account's data set aside, changes a sign-out left unsent).
    connect(container.sync().syncStatusProvider(), &SyncStatusNotifier::noticeRaised, this,
            [toastRef](const QString &notice) {
                if (toastRef)
                    toastRef->show(notice, AppToast::Options{QStringLiteral("warning"), {}, {}});
            });

    // No credential service: said on screen when found out (at start, or at the first write).
    AuthController *auth = container.account().authStateProvider();
    connect(auth, &AuthController::credentialNoticeChanged, this, &RootAppState::tellCredentialNotice);
    if (!auth->credentialNotice().isEmpty())
        QTimer::singleShot(0, this, &RootAppState::tellCredentialNotice);

    connect(&container.account().userProfileKvProvider(), &ProviderNotifier::changed, this,
            [this] { QTimer::singleShot(0, this, &RootAppState::onProfileDocument); });
    m_wasAccount = container.account().authStateProvider()->state().isAccount();
    connect(container.account().authStateProvider(), &AuthController::stateChanged, this, &RootAppState::onAuthChanged);

    QTimer::singleShot(0, this, [this] {
        onFutureResult(m_container.shell().updateCheckProvider()->silentCheck(m_container.shell().appUpdaterProvider()),
                       this, [this] { StartupUpdatePrompt::runAfterSilentCheck(m_container); });
    });
}

void RootAppState::followDesktopColorScheme(DesktopColorScheme *scheme)
{
    if (m_colorScheme)
        disconnect(m_colorScheme, nullptr, this, nullptr);
    m_colorScheme = scheme;
    if (scheme)
        connect(scheme, &DesktopColorScheme::changed, this, &RootAppState::applyTheme);
    // Followed from the start, before a frame shows the palette's guess: set as it is.
    applyLook(false);
}

bool RootAppState::systemPrefersDark() const
{
    if (m_colorScheme) {
        if (const std::optional<bool> dark = m_colorScheme->prefersDark())
            return *dark;
    }
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void RootAppState::tellCredentialNotice()
{
    const QString notice = m_container.account().authStateProvider()->credentialNotice();
    if (notice.isEmpty() || m_toldCredentialNotice || !m_toast)
        return;
    m_toldCredentialNotice = true;
    m_toast->show(notice, AppToast::Options{QStringLiteral("warning"), {}, {}});
}

QString RootAppState::tooLargeMessage(const QString &fileName)
{
    return QStringLiteral("「%1」超过 20MB 上限，仅保存在本机").arg(fileName);
}

bool RootAppState::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        applyTheme();
    return QObject::eventFilter(watched, event);
}

void RootAppState::applyTheme()
{
    // The first look is set as it is; later changes are announced so that the scene fades.
    applyLook(m_themeApplied);
}

void RootAppState::applyLook(bool announce)
{
    if (!m_theme)
        return;
    m_theme->setLook(m_container.appearance().themeControllerProvider()->isDark(systemPrefersDark()),
                     m_container.appearance().accentControllerProvider()->value(), announce);
    m_themeApplied = true;
}

void RootAppState::onProfileDocument()
{
    const auto &latest = m_container.account().userProfileKvProvider().latest();
    if (latest && *latest)
        m_container.account().authStateProvider()->applyCloudProfile(**latest);
}

void RootAppState::onAuthChanged()
{
    const bool isAccount = m_container.account().authStateProvider()->state().isAccount();
    const bool signedIn = isAccount && !m_wasAccount;
    m_wasAccount = isAccount;
    if (signedIn)
        QTimer::singleShot(0, this, [this] { pushLocalProfileIfNewer(); });
}

QFuture<void> RootAppState::pushLocalProfileIfNewer()
{
    AuthController *auth = m_container.account().authStateProvider();
    if (!auth->state().isAccount())
        return QtFuture::makeReadyFuture();
    PreferenceStore &prefs = m_container.foundation().prefsProvider();
    const qint64 local = prefs.getInt(ProfilePrefs::updatedAtKey).value_or(0);
    if (local < 1)
        return QtFuture::makeReadyFuture();
    TaskDao &dao = m_container.foundation().dbProvider().taskDao();
    QPointer<RootAppState> self(this);
    return dao.getUserProfileKv()
        .then(this,
              [self, auth, &prefs, &dao, local](const std::optional<UserProfileKv> &stored) {
                  if (!self || (stored && stored->updatedAt >= local))
                      return QtFuture::makeReadyFuture();
                  return dao.saveUserProfileKv(auth->profileKvFromPrefs(prefs, local)).then(self.data(), [self] {
                      if (self)
                          self->m_container.sync().requestKvPush(kProfileDocumentKey);
                  });
              })
        .unwrap()
        .onFailed([] {});
}
