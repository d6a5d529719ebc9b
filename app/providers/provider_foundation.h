#pragma once

#include "app_export.h"
#include "core/network/llm_chat.h"
#include "core/network/service_config.h"
#include "platform/file_opening.h"
#include "providers/now_notifier.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class AppDatabase;
class Clock;
class CredentialStore;
class PreferenceStore;
class ProviderContainer;
class SyncEngineLink;
class TimerSource;

// Reading a provider whose value was not given to the container.
class LEDRA_APP_EXPORT ProviderError : public std::runtime_error
{
public:
    explicit ProviderError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Makes the sync engine over the container's database, preferences and sign-in state.
using SyncEngineFactory = std::function<std::unique_ptr<SyncEngineLink>(ProviderContainer &)>;

// What the container builds its services from besides the database and the preferences.
// Unset members take the program's own: the system clock, Qt timers, the desktop's
// credential store, the service and download site from the environment.
struct ProviderServices
{
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
    CredentialStore *credentials = nullptr;
    std::optional<ServiceConfig> service;
    std::optional<QString> downloadSite;
    // The running build number as the update check compares it ("106").
    QString buildText;
    // The running version with its build number ("2.2.46+106") as backups record it; empty
    // takes the backup's fallback text.
    QString appVersion;
    // Without one there is no sync engine (and requestKvPush does nothing).
    SyncEngineFactory syncEngine;
    // Whether the sync engine opens the service's change-signal socket.
    bool syncWsEnabled = true;
    // The chat-completion call; unset takes llmChatFunction().
    LlmChat llmChat;
    // Opens a web or mail address, or a local file in its default program, with the system
    // (false when it could not); unset takes the desktop's handler.
    std::function<bool(const QUrl &)> openUrl;
};

// What every provider group builds on: the injected database and preferences, the clock and
// the timers, the credential store, the local "now", and opening addresses and files with the
// system. It is also the object on whose thread the groups' deferred work runs (the families'
// drops, the continuations of the services they make).
class LEDRA_APP_EXPORT ProviderFoundation : public QObject
{
public:
    static inline const QString kDbMissing = QStringLiteral("dbProvider 必须在启动时 override 注入");
    static inline const QString kPrefsMissing = QStringLiteral("prefsProvider 必须在启动时 override 注入");

    // db and prefs may be null only in tests of the error: reading them then throws. Takes the
    // clock, the timers, the credential store and the opener of services; unset ones take the
    // program's own.
    ProviderFoundation(AppDatabase *db, PreferenceStore *prefs, const ProviderServices &services);
    ~ProviderFoundation() override;

    AppDatabase &dbProvider() const;
    PreferenceStore &prefsProvider() const;
    const Clock &clock() const { return *m_clock; }
    TimerSource &timers() const { return *m_timers; }
    // The local date and time of the first read, held within its local day; it moves on at
    // local midnight and when the wall clock jumps (see NowNotifier).
    QDateTime nowProvider();
    // Says when nowProvider() took a new value; what measures against it watches this.
    NowNotifier &nowNotifier();
    // The store of the sign-in and the chat-completion key.
    CredentialStore &credentialStore();
    // Opens an address in the browser or the mail program; false when the system could not.
    bool openUrl(const QUrl &url) const;
    // Opens a file of this device in the desktop's default program for its type and finishes
    // with how that went, however late the answer comes. On a freedesktop.org desktop this
    // waits for xdg-open's answer (it says through its exit code that no program opens the
    // type, which QDesktopServices, starting it detached, never hears) and never hands the
    // file to this program itself (XdgDesktopHandlers::openFile); ProviderServices::openUrl,
    // when set, answers instead (false: no program).
    QFuture<FileOpening> openLocalFile(const QString &path) const;

private:
    AppDatabase *m_db;
    PreferenceStore *m_prefs;
    const Clock *m_clock;
    std::unique_ptr<TimerSource> m_ownTimers;
    TimerSource *m_timers;
    CredentialStore *m_credentials;
    std::unique_ptr<CredentialStore> m_ownCredentials;
    std::function<bool(const QUrl &)> m_openUrl;
    std::unique_ptr<NowNotifier> m_now;
};
