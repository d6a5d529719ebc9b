/*
 * Reads and writes an account's documents through the service client, both at one path. Pulling
 * unwraps the answer into a JSON object from key to value, which the two lookup functions then
 * read; pushing wraps the outgoing texts the same way.
 */
#include "core/sync/sync_api.h"

#include "core/network/service_client.h"

namespace {

const QString kDataPath = QStringLiteral("/api/data");

}  // namespace

std::optional<QString> syncDocumentText(const SyncDocuments &documents, const QString &key)
{
    const std::string *utf8 = syncDocumentUtf8(documents, key);
    return utf8 ? std::optional<QString>(QString::fromStdString(*utf8)) : std::nullopt;
}

const std::string *syncDocumentUtf8(const SyncDocuments &documents, const QString &key)
{
    const auto value = documents.find(key.toStdString());
    if (value == documents.end() || !value->is_string())
        return nullptr;
    // Points into the caller's documents, so it holds only while that object lives and this value
    // stays unchanged.
    return &value->get_ref<const std::string &>();
}

QFuture<SyncDocuments> HttpSyncApi::pull()
{
    return m_client.get(kDataPath).then([](ServiceResponse response) -> SyncDocuments {
        if (!isOkEnvelope(response.body))
            throw SyncFormatError(QStringLiteral("pull 响应异常"));
        const auto data = response.body.find("data");
        if (data == response.body.end() || !data->is_object())
            return OrderedJson::object();
        // Moved out, not copied: the documents can be many megabytes.
        return std::move(*data);
    });
}

QFuture<void> HttpSyncApi::push(const SyncOutgoing &data, const std::optional<SyncHeaders> &headers)
{
    // Made an object up front, so that an empty list still sends {"data": {}} and not null.
    OrderedJson documents = OrderedJson::object();
    for (const auto &[key, text] : data)
        documents[key.toStdString()] = text.toStdString();
    ServiceRequest request;
    request.method = "POST";
    request.path = kDataPath;
    request.json = OrderedJson{{"data", std::move(documents)}};
    if (headers)
        request.headers = *headers;
    // Runs only on success; a failed send skips it and its exception reaches the caller's future.
    return m_client.send(request).then([](const ServiceResponse &) {});
}
