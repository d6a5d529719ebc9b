#pragma once

#include "core/utils/ordered_text_map.h"
#include "core/platform/ordered_json.h"

#include <QByteArray>
#include <QException>
#include <QFuture>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class ServiceClient;

// The documents of an account as the service holds them: a JSON object from document key to
// value (used only where the value is a JSON string).
using SyncDocuments = OrderedJson;
// The text of a document, or nothing when it is absent or not a JSON string.
std::optional<QString> syncDocumentText(const SyncDocuments &documents, const QString &key);
// The same as UTF-8 bytes, without a copy; nullptr when absent or not a string.
const std::string *syncDocumentUtf8(const SyncDocuments &documents, const QString &key);

// Documents to send, in the order they are sent: document key to document text.
using SyncOutgoing = OrderedTextMap<QString>;
// Extra request headers.
using SyncHeaders = QList<QPair<QByteArray, QByteArray>>;

// An answer of the service that does not have the expected form.
class SyncFormatError : public QException
{
public:
    explicit SyncFormatError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    SyncFormatError *clone() const override { return new SyncFormatError(*this); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// How the sync engine reaches the account's documents. Failures travel as exceptions in the
// futures: ServiceError for the transport, SyncFormatError for an unexpected answer.
class SyncApi
{
public:
    virtual ~SyncApi() = default;
    // Every document of the account.
    virtual QFuture<SyncDocuments> pull() = 0;
    // Replaces the listed documents on the service.
    virtual QFuture<void> push(const SyncOutgoing &data, const std::optional<SyncHeaders> &headers) = 0;
};

// SyncApi over the service client: GET and POST /api/data with the signed-in token.
class HttpSyncApi final : public SyncApi
{
public:
    explicit HttpSyncApi(ServiceClient &client) : m_client(client) {}

    // Needs a body {"ok": true, ...}; its "data" when that is an object, else no documents.
    // Any other body fails with "pull 响应异常".
    QFuture<SyncDocuments> pull() override;
    // POST {"data": {key: text, ...}}; the answer's body is not read.
    QFuture<void> push(const SyncOutgoing &data, const std::optional<SyncHeaders> &headers) override;

private:
    ServiceClient &m_client;
};
