#include "core/network/token_store.h"

#include "core/platform/preference_store.h"

const QString TokenStore::tokenKey = QStringLiteral("auth_token");
const QString TokenStore::userKey = QStringLiteral("auth_user_json");

TokenStore::TokenStore(CredentialStore &credentials, PreferenceStore &prefs, QObject *parent)
    : QObject(parent), m_credentials(credentials), m_prefs(prefs)
{
}

QString TokenStore::sessionOnlyMessage()
{
    return QStringLiteral("系统凭据服务不可用，登录信息只在本次运行中保留");
}

QFuture<void> TokenStore::load()
{
    enqueue(loadTask(tokenKey, &m_token));
    return enqueue(loadTask(userKey, &m_user));
}

TokenStore::Task TokenStore::loadTask(const QString &key, std::optional<QString> *slot)
{
    return [this, key, slot] {
        return m_credentials.read(key)
            .then(this, [this, key, slot](const CredentialReply &reply) -> QFuture<void> {
                const std::optional<QString> legacy = m_prefs.getString(key);
                if (reply.status == CredentialReply::Status::ok) {
                    *slot = reply.value;
                    dropPreference(key);
                    return QtFuture::makeReadyFuture();
                }
                if (reply.status == CredentialReply::Status::unavailable)
                    becomeSessionOnly();
                *slot = legacy;
                if (!legacy || !m_persistent) {
                    dropPreference(key);
                    return QtFuture::makeReadyFuture();
                }
                // Move the old clear-text value into the credential store, then forget it.
                return persist(key, legacy).then(this, [this, key] { dropPreference(key); });
            })
            .unwrap();
    };
}

QFuture<void> TokenStore::save(const QString &token, const QString &userJson)
{
    m_token = token;
    m_user = userJson;
    enqueue([this, token] { return persist(tokenKey, token); });
    return enqueue([this, userJson] { return persist(userKey, userJson); });
}

QFuture<void> TokenStore::saveUserJson(const QString &userJson)
{
    m_user = userJson;
    return enqueue([this, userJson] { return persist(userKey, userJson); });
}

QFuture<void> TokenStore::clear()
{
    m_token.reset();
    m_user.reset();
    dropPreference(tokenKey);
    dropPreference(userKey);
    enqueue([this] { return persist(tokenKey, std::nullopt); });
    return enqueue([this] { return persist(userKey, std::nullopt); });
}

QFuture<void> TokenStore::persist(const QString &key, const std::optional<QString> &value)
{
    if (!m_persistent)
        return QtFuture::makeReadyFuture();
    QFuture<CredentialReply> operation = value ? m_credentials.write(key, *value)
                                               : m_credentials.remove(key);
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
    m_persistent = false;
    qWarning("No credential service is reachable; the sign-in is kept for this run only");
    emit persistentChanged();
    emit sessionOnly(sessionOnlyMessage());
}

QFuture<void> TokenStore::enqueue(Task task)
{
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
    Queued item = std::move(m_queue.front());
    m_queue.pop_front();
    auto next = [this, done = item.done] {
        done->finish();
        runNext();
    };
    item.task().then(this, next).onFailed(this, next).onCanceled(this, next);
}
