#pragma once

#include "core/platform/credential_store.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class PreferenceStore;

// The credentials of the signed-in account: the bearer token and the stored user (JSON
// text). Both live in the credential store, one entry each, named like the preference keys
// older versions kept them under ("auth_token", "auth_user_json"); load() reads them into
// memory once at start-up so that token() stays a synchronous read for every request.
//
// Values older versions left in the preference file are taken over once: copied to the
// credential store and removed from the preferences. When no credential service can be
// reached the credentials are kept in memory for this run only; they are never written to
// the preference file, and sessionOnly() says so once.
//
// Writes change the in-memory values at once; their futures finish when the credential
// store has been updated. Credential store operations run one at a time, in call order.
class TokenStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool persistent READ persistent NOTIFY persistentChanged)
public:
    static const QString tokenKey;
    static const QString userKey;

    TokenStore(CredentialStore &credentials, PreferenceStore &prefs, QObject *parent = nullptr);

    // Reads both entries (taking over leftovers from the preferences). Call once, before the
    // first request and before the sign-in state is built.
    QFuture<void> load();

    std::optional<QString> token() const { return m_token; }
    std::optional<QString> userJson() const { return m_user; }

    // Stores the token, then the user.
    QFuture<void> save(const QString &token, const QString &userJson);
    // Stores the user again (a changed phone), the token unchanged.
    QFuture<void> saveUserJson(const QString &userJson);
    // Removes the token, then the user, from the credential store and the preferences.
    QFuture<void> clear();

    // False once the credentials can only be kept for this run.
    bool persistent() const { return m_persistent; }
    static QString sessionOnlyMessage();

signals:
    void persistentChanged();
    // Emitted once, when the credential service turns out to be unreachable.
    void sessionOnly(const QString &message);

private:
    using Task = std::function<QFuture<void>()>;
    struct Queued
    {
        Task task;
        std::shared_ptr<QPromise<void>> done;
    };

    QFuture<void> enqueue(Task task);
    void runNext();
    Task loadTask(const QString &key, std::optional<QString> *slot);
    // Writes the value to the credential store, or removes the entry for nothing.
    QFuture<void> persist(const QString &key, const std::optional<QString> &value);
    void dropPreference(const QString &key);
    void becomeSessionOnly();

    CredentialStore &m_credentials;
    PreferenceStore &m_prefs;
    std::optional<QString> m_token;
    std::optional<QString> m_user;
    bool m_persistent = true;
    bool m_running = false;
    std::deque<Queued> m_queue;
};
