/*
 * Keeps the sign-in in memory for immediate reads and mirrors it to the credential store through a
 * queue of asynchronous tasks. Loading reads this folder's entries, then takes over preference
 * values, then the shared entries if there is still no token. Every write or removal of this
 * folder's entries goes through persist(), which becomes a no-op once the store is found
 * unavailable; from then on memory is the only copy. The continuations are bound to this object,
 * so they do not run after it is destroyed.
 */
#include "core/network/token_store.h"

#include "core/platform/json_text.h"
#include "core/platform/preference_store.h"

#include <QFileInfo>

#include <memory>
#include <tuple>

const QString TokenStore::tokenKey = QStringLiteral("auth_token");
const QString TokenStore::userKey = QStringLiteral("auth_user_json");

TokenStore::TokenStore(CredentialStore &credentials, PreferenceStore &prefs, QString apiOrigin, QObject *parent)
    : QObject(parent), m_credentials(credentials), m_prefs(prefs), m_origin(std::move(apiOrigin)),
      m_folder(dataFolderOf(prefs))
{
}

QString TokenStore::entryName(const QString &key, const QString &apiOrigin, const QString &dataFolder)
{
    // One arg() call with three values fills the places in a single pass, so a folder named "%2"
    // stays as it is; chained calls would replace it. A change to this format makes load() miss
    // the entries already stored.
    return QStringLiteral("%1 %2 %3").arg(key, apiOrigin, dataFolder);
}

QString TokenStore::dataFolderOf(const PreferenceStore &prefs)
{
    const QFileInfo folder(QFileInfo(prefs.filePath()).absolutePath());
    const QString canonical = folder.canonicalFilePath();
    // The canonical path is empty while the folder does not exist, so the plain absolute path
    // stands in for it.
    return canonical.isEmpty() ? folder.absoluteFilePath() : canonical;
}

QString TokenStore::sessionOnlyMessage()
{
    return QStringLiteral("系统凭据服务不可用，登录信息只在本次运行中保留");
}

QFuture<void> TokenStore::load()
{
    // Without a service nothing is signed in; clear-text leftovers wait for a run with one.
    if (m_origin.isEmpty())
        return QtFuture::makeReadyFuture();
    return enqueue([this] { return loadEntries(); });
}

// Runs as a single queue task, so it and its helpers must call persist() and the credential store
// directly. A step that waited for enqueue() would never finish: the new task would wait for this
// one to end.
QFuture<void> TokenStore::loadEntries()
{
    // Shared by both reads: if either finds the store unavailable, the result of the other is
    // discarded as well, so token and user come from the same source.
    auto unavailable = std::make_shared<bool>(false);
    const auto read = [this, unavailable](const QString &entry, std::optional<QString> *slot) {
        return m_credentials.read(entry).then(this, [unavailable, slot](const CredentialReply &reply) {
            if (reply.status == CredentialReply::Status::ok)
                *slot = reply.value;
            else if (reply.status == CredentialReply::Status::unavailable)
                *unavailable = true;
        });
    };
    return read(tokenEntry(), &m_token)
        .then(this, [this, read] { return read(userEntry(), &m_user); })
        .unwrap()
        .then(this,
              [this, unavailable]() -> QFuture<void> {
                  if (*unavailable) {
                      // This run only: the folder's own clear-text values, then gone from the file.
                      becomeSessionOnly();
                      m_token = m_prefs.getString(tokenKey);
                      m_user = m_prefs.getString(userKey);
                      dropPreference(tokenKey);
                      dropPreference(userKey);
                      return QtFuture::makeReadyFuture();
                  }
                  return takeOverPreferences();
              })
        .unwrap()
        .then(this,
              [this]() -> QFuture<void> {
                  // With a token already found the shared entries are left for the folder they
                  // belong to. Without a working store they could not be moved.
                  if (m_token || !m_persistent)
                      return QtFuture::makeReadyFuture();
                  return takeOverSharedEntries();
              })
        .unwrap();
}

QFuture<void> TokenStore::takeOverPreferences()
{
    // Each write is chained to the one before, so the user entry is written only after the token,
    // while the memory slots are filled during the loop.
    QFuture<void> done = QtFuture::makeReadyFuture();
    for (const auto &[key, slot, entry] :
         {std::tuple{tokenKey, &m_token, tokenEntry()}, std::tuple{userKey, &m_user, userEntry()}}) {
        const std::optional<QString> legacy = m_prefs.getString(key);
        // A value from the credential store wins over the one in the preferences, which is then
        // dropped without being copied.
        if (!legacy || slot->has_value()) {
            dropPreference(key);
            continue;
        }
        *slot = legacy;
        // Move the old clear-text value into the credential store, then forget it.
        done = done.then(this,
                         [this, key, entry, legacy] {
                             return persist(entry, legacy).then(this, [this, key] { dropPreference(key); });
                         })
                   .unwrap();
    }
    return done;
}

bool TokenStore::signedInHereAs(const std::optional<QString> &userJson) const
{
    // A missing guest flag counts as not being a guest.
    if (!userJson || m_prefs.getBool(QStringLiteral("auth_guest")).value_or(false))
        return false;
    const QString name = m_prefs.getString(QStringLiteral("auth_name")).value_or(QString());
    const std::optional<OrderedJson> user = JsonText::parse(*userJson);
    // The name must not be empty, or a folder without a stored name could match a user whose name
    // is empty.
    return !name.isEmpty() && user && user->is_object() && JsonText::textFormOf(*user, "username") == name;
}

QFuture<void> TokenStore::takeOverSharedEntries()
{
    auto token = std::make_shared<std::optional<QString>>();
    auto user = std::make_shared<std::optional<QString>>();
    return m_credentials.read(tokenKey)
        .then(this,
              [this, token](const CredentialReply &reply) {
                  if (reply.status == CredentialReply::Status::ok)
                      *token = reply.value;
                  return m_credentials.read(userKey);
              })
        .unwrap()
        .then(this,
              [this, token, user](const CredentialReply &reply) -> QFuture<void> {
                  if (reply.status == CredentialReply::Status::ok)
                      *user = reply.value;
                  // Without a match nothing is changed, so the shared pair stays available to
                  // another folder.
                  if (!*token || !signedInHereAs(*user))
                      return QtFuture::makeReadyFuture();
                  m_token = *token;
                  m_user = *user;
                  // Moved, not copied: no other folder takes the same sign-in.
                  return persist(tokenEntry(), *token)
                      .then(this, [this, user] { return persist(userEntry(), *user); })
                      .unwrap()
                      .then(this,
                            [this]() -> QFuture<void> {
                                // persist() clears m_persistent when the store is unavailable. The
                                // shared entries must then stay, because the new ones may not have
                                // been written.
                                if (!m_persistent)
                                    return QtFuture::makeReadyFuture();
                                return m_credentials.remove(tokenKey)
                                    .then(this,
                                          [this](const CredentialReply &) { return m_credentials.remove(userKey); })
                                    .unwrap()
                                    .then([](const CredentialReply &) {});
                            })
                      .unwrap();
              })
        .unwrap();
}

QFuture<void> TokenStore::save(const QString &token, const QString &userJson)
{
    m_token = token;
    m_user = userJson;
    // This future can be dropped because tasks run in order: when the user's future finishes, the
    // token's task has ended too. Each task holds its own copy of the value, so a later save()
    // does not alter it.
    enqueue([this, token] { return persist(tokenEntry(), token); });
    return enqueue([this, userJson] { return persist(userEntry(), userJson); });
}

QFuture<void> TokenStore::saveUserJson(const QString &userJson)
{
    m_user = userJson;
    return enqueue([this, userJson] { return persist(userEntry(), userJson); });
}

QFuture<void> TokenStore::clear()
{
    m_token.reset();
    m_user.reset();
    // The preferences are cleared as well, or the next load() would take an old value over and
    // sign the user in again.
    dropPreference(tokenKey);
    dropPreference(userKey);
    enqueue([this] { return persist(tokenEntry(), std::nullopt); });
    return enqueue([this] { return persist(userEntry(), std::nullopt); });
}

QFuture<void> TokenStore::persist(const QString &entry, const std::optional<QString> &value)
{
    // Checked when the task runs, not when it is queued, so tasks still waiting when the store
    // becomes unavailable do nothing.
    if (!m_persistent || m_origin.isEmpty())
        return QtFuture::makeReadyFuture();
    QFuture<CredentialReply> operation = value ? m_credentials.write(entry, *value) : m_credentials.remove(entry);
    return operation.then(this, [this](const CredentialReply &reply) {
        if (reply.status == CredentialReply::Status::unavailable)
            becomeSessionOnly();
    });
}

void TokenStore::dropPreference(const QString &key)
{
    if (m_prefs.contains(key))
        m_prefs.remove(key);
}

void TokenStore::becomeSessionOnly()
{
    if (!m_persistent)
        return;
    // Nothing sets this back to true, so the signals go out once. It changes before they do, so a
    // handler already reads persistent() as false.
    m_persistent = false;
    qWarning("No credential service is reachable; the sign-in is kept for this run only");
    emit persistentChanged();
    emit sessionOnly(sessionOnlyMessage());
}

QFuture<void> TokenStore::enqueue(Task task)
{
    // Shared because a QPromise cannot be copied, while runNext() copies its continuation into
    // three handlers.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> future = done->future();
    m_queue.push_back({std::move(task), std::move(done)});
    if (!m_running)
        runNext();
    return future;
}

void TokenStore::runNext()
{
    if (m_queue.empty()) {
        m_running = false;
        return;
    }
    m_running = true;
    // Taken off the queue before the task starts, so the front is the next waiting item when the
    // continuation returns here.
    Queued item = std::move(m_queue.front());
    m_queue.pop_front();
    auto next = [this, done = item.done] {
        done->finish();
        runNext();
    };
    // Failure and cancellation continue the queue too; otherwise m_running would stay true and
    // later tasks would never start. The caller's future finishes normally in these cases and does
    // not carry the exception.
    item.task().then(this, next).onFailed(this, next).onCanceled(this, next);
}
