/*
 * Keeps credentials in a map and answers with futures that are already finished, so callers never
 * wait. Each operation checks availability first, before it touches the entries.
 */
#include "support/in_memory_credential_store.h"

QFuture<CredentialReply> InMemoryCredentialStore::read(const QString &key)
{
    if (!m_available)
        return QtFuture::makeReadyFuture(CredentialReply::unreachable());
    // A key stored with an empty value still counts as found.
    const auto it = m_entries.constFind(key);
    return QtFuture::makeReadyFuture(it == m_entries.cend() ? CredentialReply::missing() : CredentialReply::found(*it));
}

QFuture<CredentialReply> InMemoryCredentialStore::write(const QString &key, const QString &value)
{
    if (!m_available)
        return QtFuture::makeReadyFuture(CredentialReply::unreachable());
    m_entries.insert(key, value);
    return QtFuture::makeReadyFuture(CredentialReply::done());
}

QFuture<CredentialReply> InMemoryCredentialStore::remove(const QString &key)
{
    if (!m_available)
        return QtFuture::makeReadyFuture(CredentialReply::unreachable());
    // Removing an absent key also replies done.
    m_entries.remove(key);
    return QtFuture::makeReadyFuture(CredentialReply::done());
}
