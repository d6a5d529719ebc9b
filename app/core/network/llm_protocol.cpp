#include "core/network/llm_protocol.h"

#include "core/platform/json_text.h"

namespace {

// A member that is a text with something in it, trimmed.
std::optional<QString> filledText(const OrderedJson &object, const char *name)
{
    const OrderedJson *member = JsonText::member(object, name);
    if (!member || !member->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(member->get_ref<const std::string &>()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

}  // namespace

std::optional<QString> resolveLlmEndpoint(const QString &base)
{
    QString url = base.trimmed();
    if (url.isEmpty())
        return std::nullopt;
    if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://")))
        return std::nullopt;
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    if (url.endsWith(QLatin1String("/chat/completions")))
        return url;
    if (url.endsWith(QLatin1String("/v1")))
        return url + QLatin1String("/chat/completions");
    return url + QLatin1String("/v1/chat/completions");
}

OrderedJson buildLlmChatBody(const QString &model, const QString &systemPrompt, const QString &userText)
{
    const auto message = [](const char *role, const QString &content) {
        OrderedJson entry = OrderedJson::object();
        entry["role"] = role;
        entry["content"] = content.toStdString();
        return entry;
    };
    OrderedJson body = OrderedJson::object();
    body["model"] = model.trimmed().toStdString();
    body["messages"] = OrderedJson::array({message("system", systemPrompt), message("user", userText)});
    body["temperature"] = 0.3;
    body["stream"] = false;
    return body;
}

std::optional<QString> parseLlmChatReply(const OrderedJson &response)
{
    const OrderedJson *choices = JsonText::member(response, "choices");
    if (!choices || !choices->is_array() || choices->empty() || !choices->front().is_object())
        return std::nullopt;
    const OrderedJson &first = choices->front();
    if (const OrderedJson *message = JsonText::member(first, "message")) {
        if (auto content = filledText(*message, "content"))
            return content;
    }
    return filledText(first, "text");
}

std::optional<QString> llmServerErrorText(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return std::nullopt;
    const OrderedJson json = JsonText::parseUtf8(body).value_or(OrderedJson());
    const OrderedJson *error = JsonText::member(json, "error");
    if (!error)
        return std::nullopt;
    std::optional<QString> text = error->is_object() ? filledText(*error, "message") : filledText(json, "error");
    if (text && text->size() > kMaxLlmServerErrorText) {
        qsizetype keep = kMaxLlmServerErrorText;
        if (text->at(keep - 1).isHighSurrogate())
            --keep;
        *text = text->left(keep) + QChar(u'…');
    }
    return text;
}

QString llmFailureText(ServiceFailure kind, int status, const QByteArray &body)
{
    switch (kind) {
    case ServiceFailure::badCertificate:
        return QStringLiteral("模型服务安全证书校验失败");
    case ServiceFailure::badResponse: {
        if (status == 401 || status == 403)
            return QStringLiteral("API Key 无效或无权限（401/403）");
        if (status == 404)
            return QStringLiteral("接口不存在（404）：请检查 API 地址是否为 OpenAI 兼容格式、模型名是否正确");
        if (status == 429)
            return QStringLiteral("请求太频繁或额度不足（429）");
        if (const auto server = llmServerErrorText(body))
            return QStringLiteral("模型服务报错：") + *server;
        if (status < 500)
            return QStringLiteral("模型服务返回错误（%1）").arg(status);
        return QStringLiteral("模型服务异常（%1），请稍后重试").arg(status);
    }
    case ServiceFailure::tooLarge:
        return QStringLiteral("模型服务返回的内容过大，已停止接收");
    case ServiceFailure::cancelled:
        return QStringLiteral("润色请求已取消");
    case ServiceFailure::connectionError:
        return QStringLiteral("连不上模型服务，请检查 API 地址与网络");
    case ServiceFailure::unknown:
        if (const auto server = llmServerErrorText(body))
            return QStringLiteral("模型服务报错：") + *server;
        return QStringLiteral("网络异常，请检查网络后重试");
    case ServiceFailure::connectionTimeout:
    case ServiceFailure::sendTimeout:
    case ServiceFailure::receiveTimeout:
    case ServiceFailure::answerTooSlow:
    case ServiceFailure::notConfigured:
        break;
    }
    return QStringLiteral("模型服务响应超时，请重试或换更快的模型");
}
