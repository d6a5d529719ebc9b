#pragma once

#include "core/platform/credential_store.h"

#include <QObject>

// The credential store on the desktop's secret service through QtKeychain (the Secret
// Service or KWallet on Linux, the Keychain on macOS, the credential vault on Windows).
// Entries are kept under the service name given here. The library's plain-text fallback
// is never enabled: when no secret service answers, operations reply `unavailable`.
class KeychainCredentialStore final : public QObject, public CredentialStore
{
    Q_OBJECT
public:
    explicit KeychainCredentialStore(QString serviceName = QStringLiteral("Ombrel"), QObject *parent = nullptr);

    QFuture<CredentialReply> read(const QString &key) override;
    QFuture<CredentialReply> write(const QString &key, const QString &value) override;
    QFuture<CredentialReply> remove(const QString &key) override;

private:
    QString m_service;
};
