#include "providers/provider_foundation.h"

#include "core/db/app_database.h"
#include "core/platform/clock.h"
#include "core/platform/keychain_credential_store.h"
#include "core/platform/preference_store.h"
#include "core/platform/ready_future.h"
#include "core/platform/timer_source.h"
#include "platform/desktop_handlers.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QStandardPaths>

ProviderFoundation::ProviderFoundation(AppDatabase *db, PreferenceStore *prefs, const ProviderServices &services)
    : m_db(db), m_prefs(prefs), m_clock(services.clock ? services.clock : &systemClock()),
      m_credentials(services.credentials), m_openUrl(services.openUrl)
{
    if (services.timers) {
        m_timers = services.timers;
    } else {
        m_ownTimers = std::make_unique<QtTimerSource>();
        m_timers = m_ownTimers.get();
    }
}

ProviderFoundation::~ProviderFoundation() = default;

AppDatabase &ProviderFoundation::dbProvider() const
{
    if (!m_db)
        throw ProviderError(kDbMissing);
    return *m_db;
}

PreferenceStore &ProviderFoundation::prefsProvider() const
{
    if (!m_prefs)
        throw ProviderError(kPrefsMissing);
    return *m_prefs;
}

QDateTime ProviderFoundation::nowProvider()
{
    return nowNotifier().value();
}

NowNotifier &ProviderFoundation::nowNotifier()
{
    if (!m_now) {
        m_now = std::make_unique<NowNotifier>(*m_clock, *m_timers);
        // The stored overdue marks follow the new "now", as at start (the task watches wake
        // when a mark moved).
        connect(m_now.get(), &ProviderNotifier::changed, this, [this] {
            if (m_db)
                m_db->scanOverdue();
        });
        // Coming back to the window is a good moment to look at the clock (after a wake the
        // periodic check may still be a minute away).
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            connect(app, &QGuiApplication::applicationStateChanged, m_now.get(), [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    m_now->check();
            });
        }
    }
    return *m_now;
}

CredentialStore &ProviderFoundation::credentialStore()
{
    if (m_credentials)
        return *m_credentials;
    if (!m_ownCredentials)
        m_ownCredentials = std::make_unique<KeychainCredentialStore>();
    return *m_ownCredentials;
}

bool ProviderFoundation::openUrl(const QUrl &url) const
{
    return m_openUrl ? m_openUrl(url) : QDesktopServices::openUrl(url);
}

QFuture<FileOpening> ProviderFoundation::openLocalFile(const QString &path) const
{
    const QUrl url = QUrl::fromLocalFile(path);
    const auto opening = [](bool opened) { return opened ? FileOpening::opened : FileOpening::noProgram; };
    if (m_openUrl)
        return readyFuture(opening(m_openUrl(url)));
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return XdgDesktopHandlers().openFile(path);
#endif
    return readyFuture(opening(QDesktopServices::openUrl(url)));
}
