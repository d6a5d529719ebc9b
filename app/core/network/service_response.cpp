/*
 * Builds a response whose body can be queried as JSON whatever arrived, and reads single members
 * from it. The readers check the type before they take a value, so a body of another shape gives
 * false or nothing and does not throw.
 */
#include "core/network/service_response.h"

#include "core/platform/json_text.h"

ServiceResponse ServiceResponse::fromBytes(int status, QByteArray contentType, QByteArray raw)
{
    ServiceResponse response;
    response.status = status;
    response.contentType = std::move(contentType);
    response.raw = std::move(raw);
    // A substring test also accepts types with a suffix or parameter, such as
    // "application/problem+json; charset=utf-8".
    if (response.contentType.toLower().contains("json")) {
        if (std::optional<OrderedJson> parsed = JsonText::parseUtf8(response.raw)) {
            response.body = std::move(*parsed);
            return response;
        }
    }
    // Going through QString replaces invalid UTF-8, so the body is well-formed text while raw
    // keeps the original bytes.
    response.body = QString::fromUtf8(response.raw).toStdString();
    return response;
}

bool isOkEnvelope(const OrderedJson &body)
{
    if (!body.is_object())
        return false;
    const auto ok = body.find("ok");
    return ok != body.end() && ok->is_boolean() && ok->get<bool>();
}

std::optional<QString> jsonText(const OrderedJson &object, const char *key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get_ref<const std::string &>());
}

std::optional<QString> serverMessage(const ServiceResponse *response)
{
    if (!response)
        return std::nullopt;
    std::optional<QString> message = jsonText(response->body, "error");
    if (!message || message->isEmpty())
        return std::nullopt;
    return message;
}
