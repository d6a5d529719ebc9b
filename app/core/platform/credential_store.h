#pragma once

#include <QFuture>
#include <QString>

// The answer of one credential store operation.
struct CredentialReply
{
    enum class Status {
        ok,
        // A read found no entry under the key.
        notFound,
        // No credential service could be reached (or it refused); nothing was stored.
        unavailable,
    };

    Status status = Status::ok;
    // The stored text, for a successful read.
    QString value;

    static CredentialReply found(QString value) { return {Status::ok, std::move(value)}; }
    static CredentialReply done() { return {Status::ok, {}}; }
    static CredentialReply missing() { return {Status::notFound, {}}; }
    static CredentialReply unreachable() { return {Status::unavailable, {}}; }
};

// Where secrets live: the platform's credential service (the keychain or the user's
// credential vault), one text entry per key. Never the preference file. Operations are
// asynchronous and never fail; their reply says what happened.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    virtual QFuture<CredentialReply> read(const QString &key) = 0;
    virtual QFuture<CredentialReply> write(const QString &key, const QString &value) = 0;
    // Removing a key that has no entry succeeds.
    virtual QFuture<CredentialReply> remove(const QString &key) = 0;
};
