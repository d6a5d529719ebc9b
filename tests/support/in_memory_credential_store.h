#pragma once

#include "core/platform/credential_store.h"

#include <QMap>

// A credential store in memory for tests. It can play an unreachable credential service:
// then every operation replies `unavailable` and changes nothing.
class InMemoryCredentialStore final : public CredentialStore
{
public:
    QFuture<CredentialReply> read(const QString &key) override;
    QFuture<CredentialReply> write(const QString &key, const QString &value) override;
    QFuture<CredentialReply> remove(const QString &key) override;

    void setAvailable(bool available) { m_available = available; }
    QMap<QString, QString> entries() const { return m_entries; }
    void put(const QString &key, const QString &value) { m_entries.insert(key, value); }

private:
    bool m_available = true;
    QMap<QString, QString> m_entries;
};
