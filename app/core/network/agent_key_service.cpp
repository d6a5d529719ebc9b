/*
 * Wraps the agent key endpoints in futures that end in a value or a text to show. Requests go out
 * through the shared client; call() then runs a reader over the response and turns whatever is
 * thrown into a failure. The readers check the envelope before they look at a member, and they
 * throw instead of returning errors. revoke has no value to read, so it builds the same kind of
 * chain itself. The client is held by reference and must live as long as the service is used.
 */
#include "core/network/agent_key_service.h"

#include "core/models/json_fields.h"
#include "core/network/service_client.h"
#include "core/network/service_error.h"

#include <stdexcept>

namespace {

// A body that is not what the call promises; friendlyHttpError makes it "操作失败，请重试".
class UnreadableAnswer : public std::runtime_error
{
public:
    UnreadableAnswer() : std::runtime_error("unreadable agent key answer") {}
};

// A 2xx answer whose body is not {"ok": true, ...}: the service's own message when it sent
// one, else "操作失败，请重试".
void requireOk(const ServiceResponse &response)
{
    if (isOkEnvelope(response.body))
        return;
    // The response travels inside the error, so that the service's message is still at hand when
    // the text to show is made.
    if (serverMessage(&response))
        throw ServiceError(ServiceFailure::unknown, response);
    throw UnreadableAnswer();
}

OrderedJson categoriesJson(const QStringList &categories)
{
    // Starts as an explicit array, because a default-constructed value is null and an empty list
    // would then be sent as null instead of [].
    OrderedJson list = OrderedJson::array();
    for (const QString &category : categories)
        list.push_back(category.toStdString());
    return list;
}

// Returns a reference into response.body, so the response must outlive its use. The expected type
// comes as a pointer to a test such as is_array, and an absent member counts as the wrong type.
const OrderedJson &okMember(const ServiceResponse &response, const char *key,
                            bool (OrderedJson::*isKind)() const noexcept)
{
    requireOk(response);
    const OrderedJson *value = JsonFields::member(response.body, key);
    if (value == nullptr || !(value->*isKind)())
        throw UnreadableAnswer();
    return *value;
}

AgentKeyInfo keyOf(const ServiceResponse &response)
{
    // An object whose id, for example, is a text does not decode and is treated like a missing
    // key.
    const std::optional<AgentKeyInfo> key = AgentKeyInfo::fromJson(okMember(response, "key", &OrderedJson::is_object));
    if (!key)
        throw UnreadableAnswer();
    return *key;
}

QString pathOf(qint64 id)
{
    return QStringLiteral("/api/agentkey/") + QString::number(id);
}

template<class T, class Read>
QFuture<ServiceResult<T>> call(QFuture<ServiceResponse> request, Read read)
{
    using Result = ServiceResult<T>;
    // read runs inside the first step, so its exceptions and those of the request reach the same
    // handlers. The handler without a parameter catches what is not a std::exception and therefore
    // has only an empty exception_ptr to pass on. The lambda copies read because it can run after
    // call() has returned.
    return request.then([read](const ServiceResponse &response) { return Result::success(read(response)); })
        .onFailed([](const std::exception &error) { return Result::failure(friendlyHttpError(error)); })
        .onFailed([] { return Result::failure(friendlyHttpError(std::exception_ptr())); });
}

template<class T>
QFuture<ServiceResult<T>> refused(const QString &message)
{
    // The future is already finished, so a refused input reaches the caller the same way as a
    // failed request.
    return QtFuture::makeReadyFuture(ServiceResult<T>::failure(message));
}

}  // namespace

AgentKeyService::AgentKeyService(ServiceClient &client) : m_client(client) {}

QFuture<ServiceResult<QList<AgentKeyInfo>>> AgentKeyService::list()
{
    return call<QList<AgentKeyInfo>>(
        m_client.get(QStringLiteral("/api/agentkey")), [](const ServiceResponse &response) {
            QList<AgentKeyInfo> keys;
            for (const OrderedJson &entry : okMember(response, "keys", &OrderedJson::is_array)) {
                // An entry that is no object is skipped, but an object that does not decode fails
                // the whole list: [1, {"id": "x"}] fails at its second entry.
                if (!entry.is_object())
                    continue;
                const std::optional<AgentKeyInfo> key = AgentKeyInfo::fromJson(entry);
                if (!key)
                    throw UnreadableAnswer();
                keys.append(*key);
            }
            return keys;
        });
}

QFuture<ServiceResult<AgentKeyCreated>> AgentKeyService::create(const QString &name, const QStringList &categories)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return refused<AgentKeyCreated>(QStringLiteral("请输入 Key 名称"));
    OrderedJson body = OrderedJson::object();
    body["name"] = trimmed.toStdString();
    body["categories"] = categoriesJson(categories);
    return call<AgentKeyCreated>(m_client.post(QStringLiteral("/api/agentkey"), body),
                                 [](const ServiceResponse &response) {
                                     const AgentKeyInfo key = keyOf(response);
                                     // keyOf must run first: it has proved that "key" is an
                                     // object, so created is not null here. The plain key is read
                                     // separately because AgentKeyInfo has no field for it.
                                     const OrderedJson *created = JsonFields::member(response.body, "key");
                                     const QString plain = JsonFields::asText(JsonFields::member(*created, "plain"));
                                     return AgentKeyCreated{key, plain};
                                 });
}

QFuture<ServiceResult<AgentKeyInfo>> AgentKeyService::updateCategories(qint64 id, const QStringList &categories)
{
    if (categories.isEmpty())
        return refused<AgentKeyInfo>(QStringLiteral("至少勾选一个类目"));
    ServiceRequest request;
    request.method = "PUT";
    request.path = pathOf(id) + QStringLiteral("/categories");
    // The inner braces are one key and value pair, from which the JSON library builds an object,
    // not an array.
    request.json = OrderedJson{{"categories", categoriesJson(categories)}};
    return call<AgentKeyInfo>(m_client.send(request), &keyOf);
}

QFuture<std::optional<QString>> AgentKeyService::revoke(qint64 id)
{
    ServiceRequest request;
    request.method = "DELETE";
    request.path = pathOf(id);
    return m_client.send(request)
        .then([](const ServiceResponse &response) {
            requireOk(response);
            return std::optional<QString>();
        })
        .onFailed([](const std::exception &error) { return std::optional<QString>(friendlyHttpError(error)); })
        .onFailed([] { return std::optional<QString>(friendlyHttpError(std::exception_ptr())); });
}
