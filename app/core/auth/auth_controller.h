#pragma once

#include "core/auth/auth_state.h"
#include "core/rules/user_profile.h"
#include "core/platform/clock.h"
#include "core/platform/shown_error.h"

#include <QFuture>
#include <QObject>

#include <functional>
#include <optional>

class AuthEventBus;
class AuthService;
class PreferenceStore;
class TokenStore;
enum class AuthEvent;
struct AuthResult;

// The profile could not be written to the preference file; the sign-in state is left as it was.
class ProfileStoreError : public ShownError
{
public:
    ProfileStoreError() : ShownError(QStringLiteral("本机保存失败，请检查磁盘空间后重试")) {}
    void raise() const override { throw *this; }
    ProfileStoreError *clone() const override { return new ProfileStoreError(*this); }
};

// Removes every local record and attachment file after the account was deleted on the
// service (the database's deleteAllLocalData).
using LocalDataWipe = std::function<QFuture<void>()>;

// Owns the sign-in state: builds it at start from the stored credentials and preferences,
// and changes it on sign-in, registration, guest entry, sign-out, account deletion, phone
// binding, and when the service rejects the token (a 401 while an account is signed in
// leaves the expired state with the name kept). It also keeps the device's profile in the
// preferences with its update time, so that it can be exchanged with the synchronised
// profile document. Every operation's future finishes after
// the state has been set; operations with a result give nothing on success or the
// ready-to-show text of the failure, and then leave the state untouched.
//
// Build it after TokenStore::load() has finished. Used from the UI thread.
class AuthController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loggedIn READ loggedIn NOTIFY stateChanged)
    Q_PROPERTY(bool guest READ guest NOTIFY stateChanged)
    Q_PROPERTY(bool expired READ expired NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)
    Q_PROPERTY(QString org READ org NOTIFY stateChanged)
    Q_PROPERTY(QString role READ role NOTIFY stateChanged)
    Q_PROPERTY(QString avatar READ avatar NOTIFY stateChanged)
    Q_PROPERTY(qint64 userId READ userId NOTIFY stateChanged)
    // Empty when no phone is bound.
    Q_PROPERTY(QString phone READ phone NOTIFY stateChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY stateChanged)
    // What the screens say while no credential service can keep the sign-in (empty while one
    // can): TokenStore::sessionOnlyMessage().
    Q_PROPERTY(QString credentialNotice READ credentialNotice NOTIFY credentialNoticeChanged)
public:
    using MaybeText = std::optional<QString>;

    AuthController(AuthService &service, TokenStore &tokens, PreferenceStore &prefs, AuthEventBus &events,
                   LocalDataWipe wipeLocalData, const Clock &clock = systemClock(), QObject *parent = nullptr);
    ~AuthController() override;

    const AuthState &state() const { return m_state; }
    // The account's login name as stored with the credentials: the stored user's name, else
    // the remembered sign-in name, else "用户". A changed display name does not change it;
    // the sync bookkeeping of the account is kept under it.
    QString accountBaseName() const;
    // The base name of a login name: "用户" for an empty one.
    static QString baseNameOf(const QString &username);

    bool loggedIn() const { return m_state.loggedIn; }
    bool guest() const { return m_state.guest; }
    bool expired() const { return m_state.expired; }
    QString name() const { return m_state.name; }
    QString org() const { return m_state.org; }
    QString role() const { return m_state.role; }
    QString avatar() const { return m_state.avatar; }
    qint64 userId() const { return m_state.userId; }
    QString phone() const { return m_state.phone.value_or(QString()); }
    QString subtitle() const { return m_state.subtitle(); }

    QFuture<MaybeText> login(const QString &username, const QString &password);
    QFuture<MaybeText> registerAccount(const QString &username, const QString &password);
    QFuture<void> enterAsGuest();
    QFuture<void> logout();
    // The sign-out after the service rejected the token.
    QFuture<void> forceLogout();
    // Deletes the account on the service, signs out, then wipes the local data.
    QFuture<MaybeText> deleteAccount();
    QFuture<MaybeText> changePassword(const QString &oldPassword, const QString &newPassword);
    QFuture<MaybeText> setPhone(const QString &phone);

    // The profile operations below finish at once (the preferences are written directly).
    // The two savers stamp the profile with the current time and give the profile document
    // to synchronise while an account is signed in; for a guest or when signed out they
    // give nothing. An empty resume removes the stored one. When the preference file cannot be
    // written they throw ProfileStoreError before the sign-in state changes.
    std::optional<UserProfileKv> updateFullProfile(const QString &name, const QString &org, const QString &role,
                                                   const ProfileResume &resume);
    std::optional<UserProfileKv> updateAvatar(const QString &avatar);
    // The profile document of the given preferences, stamped with updatedAt.
    UserProfileKv profileKvFromPrefs(const PreferenceStore &prefs, qint64 updatedAt) const;
    static std::optional<ProfileResume> profileResumeFromPrefs(const PreferenceStore &prefs);
    // Takes over the synchronised profile when it is newer than the local one; otherwise it
    // only fills in a missing local resume. Ignored unless an account is signed in.
    void applyCloudProfile(const UserProfileKv &profile);

    QString credentialNotice() const;

    // Asked after the service accepted a sign-in or registration and before it takes effect,
    // with the account's login name: a ready-to-show text refuses it (the sign-in then gives
    // that text and the state stays as it was). The sync engine makes room there for the
    // account (another account's data is set aside first).
    using AccountGate = std::function<QFuture<MaybeText>(const QString &account)>;
    void setAccountGate(AccountGate gate) { m_accountGate = std::move(gate); }

signals:
    void stateChanged();
    void credentialNoticeChanged();

private:
    AuthState restore() const;
    QFuture<MaybeText> finishSignIn(QFuture<AuthResult> pending);
    QFuture<void> adopt(const AuthResult &result);
    void onAuthEvent(AuthEvent event);
    void setState(const AuthState &state);
    // The account's name when no profile name is set.
    QString accountFallbackName() const;
    std::optional<UserProfileKv> documentToSync(qint64 updatedAt) const;

    AuthService &m_service;
    TokenStore &m_tokens;
    PreferenceStore &m_prefs;
    AuthEventBus &m_events;
    LocalDataWipe m_wipeLocalData;
    AccountGate m_accountGate;
    const Clock &m_clock;
    AuthState m_state;
};
