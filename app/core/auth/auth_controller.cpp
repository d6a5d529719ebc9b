#include "core/auth/auth_controller.h"

#include "core/auth/auth_service.h"
#include "core/auth/profile_prefs.h"
#include "core/network/auth_event_bus.h"
#include "core/network/token_store.h"
#include "core/platform/preference_store.h"

namespace {

const QString kAuthName = QStringLiteral("auth_name");
const QString kAuthGuest = QStringLiteral("auth_guest");

using MaybeText = AuthController::MaybeText;

QFuture<MaybeText> readyText(MaybeText text)
{
    return QtFuture::makeReadyFuture(std::move(text));
}

}  // namespace

AuthController::AuthController(AuthService &service, TokenStore &tokens, PreferenceStore &prefs, AuthEventBus &events,
                               LocalDataWipe wipeLocalData, const Clock &clock, QObject *parent)
    : QObject(parent), m_service(service), m_tokens(tokens), m_prefs(prefs), m_events(events),
      m_wipeLocalData(std::move(wipeLocalData)), m_clock(clock)
{
    m_events.addListener(this, [this](AuthEvent event) { onAuthEvent(event); });
    m_state = restore();
    connect(&m_tokens, &TokenStore::persistentChanged, this, &AuthController::credentialNoticeChanged);
}

QString AuthController::credentialNotice() const
{
    return m_tokens.persistent() ? QString() : TokenStore::sessionOnlyMessage();
}

AuthController::~AuthController()
{
    m_events.removeListener(this);
}

QString AuthController::accountBaseName() const
{
    const std::optional<AuthUser> user = decodeUser(m_tokens.userJson());
    return baseNameOf(user ? user->username : m_prefs.getString(kAuthName).value_or(QString()));
}

QString AuthController::baseNameOf(const QString &username)
{
    return username.isEmpty() ? QStringLiteral("用户") : username;
}

AuthState AuthController::restore() const
{
    AuthState state;
    if (m_prefs.getBool(kAuthGuest).value_or(false)) {
        state.loggedIn = true;
        state.guest = true;
        state.name = ProfilePrefs::name(m_prefs, QStringLiteral("游客"));
        state.org = ProfilePrefs::org(m_prefs);
        state.role = ProfilePrefs::role(m_prefs);
        state.avatar = ProfilePrefs::avatar(m_prefs);
        return state;
    }
    const std::optional<QString> token = m_tokens.token();
    if (!token || token->isEmpty())
        return AuthState::signedOut();

    // A stored user that cannot be read counts as none.
    const std::optional<AuthUser> user = decodeUser(m_tokens.userJson());
    state.loggedIn = true;
    state.name = ProfilePrefs::name(m_prefs, accountBaseName());
    state.org = ProfilePrefs::org(m_prefs);
    state.role = ProfilePrefs::role(m_prefs);
    state.avatar = ProfilePrefs::avatar(m_prefs);
    state.userId = user ? user->id : 0;
    state.token = token;
    state.phone = user ? user->phone : std::nullopt;
    return state;
}

void AuthController::setState(const AuthState &state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

QFuture<MaybeText> AuthController::login(const QString &username, const QString &password)
{
    return finishSignIn(m_service.login(username, password));
}

QFuture<MaybeText> AuthController::registerAccount(const QString &username, const QString &password)
{
    return finishSignIn(m_service.registerAccount(username, password));
}

QFuture<MaybeText> AuthController::finishSignIn(QFuture<AuthResult> pending)
{
    return pending
        .then(this,
              [this](const AuthResult &result) -> QFuture<MaybeText> {
                  if (!result.succeeded())
                      return readyText(result.error);
                  if (!m_accountGate)
                      return adopt(result).then([] { return MaybeText(); });
                  return m_accountGate(baseNameOf(result.user.username))
                      .then(this,
                            [this, result](const MaybeText &refused) {
                                return refused ? readyText(refused) : adopt(result).then([] { return MaybeText(); });
                            })
                      .unwrap();
              })
        .unwrap();
}

QFuture<void> AuthController::adopt(const AuthResult &result)
{
    return m_tokens.save(result.token, encodeUser(result.user)).then(this, [this, result] {
        m_prefs.setString(kAuthName, result.user.username);
        m_prefs.setBool(kAuthGuest, false);
        AuthState state;
        state.loggedIn = true;
        // The account's own name; the profile name comes back at the next start or edit.
        state.name = result.user.username;
        state.org = ProfilePrefs::org(m_prefs);
        state.role = ProfilePrefs::role(m_prefs);
        state.userId = result.user.id;
        state.token = result.token;
        state.phone = result.user.phone;
        setState(state);
    });
}

QFuture<void> AuthController::enterAsGuest()
{
    return m_tokens.clear().then(this, [this] {
        m_prefs.setBool(kAuthGuest, true);
        m_prefs.remove(kAuthName);
        AuthState state;
        state.loggedIn = true;
        state.guest = true;
        state.name = ProfilePrefs::name(m_prefs, QStringLiteral("游客"));
        state.org = ProfilePrefs::org(m_prefs);
        state.role = ProfilePrefs::role(m_prefs);
        setState(state);
    });
}

QFuture<void> AuthController::logout()
{
    return m_tokens.clear().then(this, [this] {
        m_prefs.remove(kAuthName);
        m_prefs.remove(kAuthGuest);
        setState(AuthState::signedOut());
    });
}

void AuthController::onAuthEvent(AuthEvent event)
{
    if (event != AuthEvent::expired || !m_state.isAccount())
        return;
    // Not awaited: the request that got the 401 goes on to its caller meanwhile.
    forceLogout();
}

QFuture<void> AuthController::forceLogout()
{
    const QString remembered = m_state.name;
    return m_tokens.clear().then(this, [this, remembered] {
        m_prefs.remove(kAuthGuest);
        if (!remembered.isEmpty())
            m_prefs.setString(kAuthName, remembered);
        AuthState state;
        state.name = remembered;
        state.expired = true;
        setState(state);
    });
}

QFuture<MaybeText> AuthController::deleteAccount()
{
    return m_service.deleteAccount()
        .then(this,
              [this](const MaybeText &error) -> QFuture<MaybeText> {
                  if (error)
                      return readyText(error);
                  return m_tokens.clear()
                      .then(this,
                            [this] {
                                m_prefs.remove(kAuthName);
                                m_prefs.remove(kAuthGuest);
                                setState(AuthState::signedOut());
                                return m_wipeLocalData ? m_wipeLocalData() : QtFuture::makeReadyFuture();
                            })
                      .unwrap()
                      .then([] { return MaybeText(); })
                      .onFailed([] {
                          // The account is gone either way; say that the device still holds
                          // its data rather than reporting a clean success.
                          return MaybeText(QStringLiteral("账号已注销，但本机数据未能清除"));
                      });
              })
        .unwrap();
}

QFuture<MaybeText> AuthController::changePassword(const QString &oldPassword, const QString &newPassword)
{
    return m_service.changePassword(oldPassword, newPassword);
}

QFuture<MaybeText> AuthController::setPhone(const QString &phone)
{
    const QString trimmed = phone.trimmed();
    return m_service.setPhone(phone)
        .then(this,
              [this, trimmed](const MaybeText &error) -> QFuture<MaybeText> {
                  if (error)
                      return readyText(error);
                  QFuture<void> stored = QtFuture::makeReadyFuture();
                  if (std::optional<AuthUser> user = decodeUser(m_tokens.userJson())) {
                      user->phone = trimmed;
                      stored = m_tokens.saveUserJson(encodeUser(*user));
                  }
                  return stored.then(this, [this, trimmed] {
                      AuthStateEdit edit;
                      edit.phone = trimmed;
                      setState(m_state.copyWith(edit));
                      return MaybeText();
                  });
              })
        .unwrap();
}

QString AuthController::accountFallbackName() const
{
    return m_state.name.isEmpty() ? QStringLiteral("用户") : m_state.name;
}

std::optional<UserProfileKv> AuthController::documentToSync(qint64 updatedAt) const
{
    if (!m_state.isAccount())
        return std::nullopt;
    return profileKvFromPrefs(m_prefs, updatedAt);
}

std::optional<UserProfileKv> AuthController::updateFullProfile(const QString &name, const QString &org,
                                                               const QString &role, const ProfileResume &resume)
{
    const qint64 now = m_clock.nowMillis();
    bool written = m_prefs.setString(ProfilePrefs::nameKey, name.trimmed());
    written = m_prefs.setString(ProfilePrefs::orgKey, org.trimmed()) && written;
    written = m_prefs.setString(ProfilePrefs::roleKey, role.trimmed()) && written;
    written = ProfilePrefs::storeResume(m_prefs, resume) && written;
    written = m_prefs.setInt(ProfilePrefs::updatedAtKey, now) && written;
    if (!written)
        throw ProfileStoreError();

    AuthStateEdit edit;
    edit.name = ProfilePrefs::name(m_prefs, m_state.guest ? QStringLiteral("游客") : accountFallbackName());
    edit.org = ProfilePrefs::org(m_prefs);
    edit.role = ProfilePrefs::role(m_prefs);
    setState(m_state.copyWith(edit));
    return documentToSync(now);
}

std::optional<UserProfileKv> AuthController::updateAvatar(const QString &avatar)
{
    const qint64 now = m_clock.nowMillis();
    bool written = m_prefs.setString(ProfilePrefs::avatarKey, avatar);
    written = m_prefs.setInt(ProfilePrefs::updatedAtKey, now) && written;
    if (!written)
        throw ProfileStoreError();
    AuthStateEdit edit;
    edit.avatar = avatar;
    setState(m_state.copyWith(edit));
    return documentToSync(now);
}

UserProfileKv AuthController::profileKvFromPrefs(const PreferenceStore &prefs, qint64 updatedAt) const
{
    UserProfileKv kv;
    kv.name = ProfilePrefs::name(prefs, accountFallbackName());
    kv.org = ProfilePrefs::org(prefs);
    kv.role = ProfilePrefs::role(prefs);
    kv.updatedAt = updatedAt;
    kv.avatar = ProfilePrefs::avatar(prefs);
    kv.resume = ProfilePrefs::resume(prefs);
    return kv;
}

std::optional<ProfileResume> AuthController::profileResumeFromPrefs(const PreferenceStore &prefs)
{
    return ProfilePrefs::resume(prefs);
}

void AuthController::applyCloudProfile(const UserProfileKv &profile)
{
    if (!m_state.isAccount())
        return;
    if (ProfilePrefs::updatedAt(m_prefs) >= profile.updatedAt) {
        // The local profile is as new or newer; only a missing resume is taken over.
        const std::optional<ProfileResume> local = ProfilePrefs::resume(m_prefs);
        if (profile.resume && !profile.resume->isEmpty() && (!local || local->isEmpty()))
            ProfilePrefs::storeResume(m_prefs, *profile.resume);
        return;
    }

    m_prefs.setString(ProfilePrefs::nameKey, profile.name);
    m_prefs.setString(ProfilePrefs::orgKey, profile.org);
    m_prefs.setString(ProfilePrefs::roleKey, profile.role);
    // A document without a picture keeps the local one.
    if (!profile.avatar.isEmpty())
        m_prefs.setString(ProfilePrefs::avatarKey, profile.avatar);
    if (profile.resume)
        ProfilePrefs::storeResume(m_prefs, *profile.resume);
    m_prefs.setInt(ProfilePrefs::updatedAtKey, profile.updatedAt);

    AuthStateEdit edit;
    edit.name = ProfilePrefs::name(m_prefs, accountFallbackName());
    edit.org = ProfilePrefs::org(m_prefs);
    edit.role = ProfilePrefs::role(m_prefs);
    edit.avatar = ProfilePrefs::avatar(m_prefs);
    setState(m_state.copyWith(edit));
}
