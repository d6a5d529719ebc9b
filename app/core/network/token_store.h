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
// text). Both live in the credential store, one entry each, for this data folder and this
// service origin alone: a data folder never comes up signed in with another folder's account,
// and a token only ever goes to the origin that issued it. load() reads them into memory once
// at start-up so that token() stays a synchronous read for every request. Without an origin
// there is no service and so no sign-in: nothing is read or kept.
//
// What older versions left is taken over once. Clear-text values in this folder's preference
// file are copied to the credential store and removed from the preferences. The one entry pair
// that the previous version kept for every data folder and service ("auth_token",
// "auth_user_json") moves to the first folder whose preferences show it signed in to that
// account (not a guest, "auth_name" the stored user's name); every other folder starts signed
// out. When no credential service can be reached the credentials are kept in memory for this
// run only; they are never written to the preference file, and sessionOnly() says so once.
//
// Writes change the in-memory values at once; their futures finish when the credential
// store has been updated. Credential store operations run one at a time, in call order.
class TokenStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool persistent READ persistent NOTIFY persistentChanged)
public:
    // The preference keys of older versions, and the names of the previous version's shared
    // entries.
    static const QString tokenKey;
    static const QString userKey;

    // apiOrigin: the service the sign-in belongs to (empty: none). The data folder is the
    // folder of the preference file.
    TokenStore(CredentialStore &credentials, PreferenceStore &prefs, QString apiOrigin, QObject *parent = nullptr);

    // The entry of a credential for one service origin and data folder: "<key> <origin> <folder>".
    static QString entryName(const QString &key, const QString &apiOrigin, const QString &dataFolder);
    // The data folder a preference store belongs to: its file's folder, links resolved.
    static QString dataFolderOf(const PreferenceStore &prefs);
    QString tokenEntry() const { return entryName(tokenKey, m_origin, m_folder); }
    QString userEntry() const { return entryName(userKey, m_origin, m_folder); }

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
    QFuture<void> loadEntries();
    // Takes over clear-text values of older versions from this folder's preferences.
    QFuture<void> takeOverPreferences();
    // Takes over the previous version's shared entries when this folder was signed in there.
    QFuture<void> takeOverSharedEntries();
    bool signedInHereAs(const std::optional<QString> &userJson) const;
    // Writes the value to the credential store, or removes the entry for nothing.
    QFuture<void> persist(const QString &entry, const std::optional<QString> &value);
    void dropPreference(const QString &key);
    void becomeSessionOnly();

    CredentialStore &m_credentials;
    PreferenceStore &m_prefs;
    QString m_origin;
    QString m_folder;
    std::optional<QString> m_token;
    std::optional<QString> m_user;
    bool m_persistent = true;
    bool m_running = false;
    std::deque<Queued> m_queue;
};
