/*
 * Carries out one chat completion over HTTP, from the settings to the reply text or an exception.
 * llmChatCompletion checks the configuration, posts the body and attaches a watchdog and a size
 * guard to the reply. When the reply finishes, settle turns its state into one result or one
 * exception in the promise behind the returned future. Each path through settle must set one of
 * the two, because the promise is finished right after it.
 */
#include "core/network/llm_chat.h"

#include "core/network/answer_size_guard.h"
#include "core/network/llm_protocol.h"
#include "core/platform/json_text.h"
#include "core/network/request_watchdog.h"
#include "core/network/service_error.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>

#include <memory>

namespace {

using TextPromise = QPromise<QString>;

QFuture<QString> failed(const QString &message)
{
    // Errors found before sending also arrive through the future, so callers need only one way of
    // handling failures.
    return QtFuture::makeExceptionalFuture<QString>(LlmException(message));
}

// The reply's outcome: the text, or the message of the failure.
void settle(QNetworkReply *reply, const RequestWatchdog &watchdog, AnswerSizeGuard &size, TextPromise &promise)
{
    const auto fail = [&promise](const QString &message) { promise.setException(LlmException(message)); };
    // Asked first because the size guard stops a reply by aborting it, which leaves a network
    // error behind; checked later, an oversized answer would be reported as that error.
    if (size.tripped())
        return fail(llmFailureText(ServiceFailure::tooLarge, 0, {}));
    if (const auto timeout = watchdog.expired())
        return fail(llmFailureText(*timeout, 0, {}));

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray body = size.takeBody();
    // Without a status there was no usable HTTP answer, so the reply's error decides the text, and
    // the body is passed on only for badResponse.
    if (!status.isValid()) {
        const ServiceFailure kind = classifyNetworkError(reply->error());
        return fail(llmFailureText(kind, 0, kind == ServiceFailure::badResponse ? body : QByteArray()));
    }
    const int code = status.toInt();
    // Comes before the general error check because Qt reports such a status as an error too, a 404
    // as ContentNotFoundError, and the code and body would be lost from the message.
    if (code < 200 || code > 299)
        return fail(llmFailureText(ServiceFailure::badResponse, code, body));
    // A successful status whose body was cut short is a failure of the transfer.
    if (reply->error() != QNetworkReply::NoError)
        return fail(llmFailureText(classifyNetworkError(reply->error()), 0, {}));

    // Text that does not parse becomes a null value, so it fails the object test below with the
    // same message as valid JSON such as [1].
    const OrderedJson json = JsonText::parseUtf8(body).value_or(OrderedJson());
    if (!json.is_object())
        return fail(QStringLiteral("模型服务返回了无法解析的内容"));
    const std::optional<QString> text = parseLlmChatReply(json);
    if (!text)
        return fail(QStringLiteral("模型未返回内容，请重试或换一个模型"));
    promise.addResult(*text);
}

}  // namespace

QFuture<QString> llmChatCompletion(const LlmConfig &config, const QString &systemPrompt, const QString &userText,
                                   const LlmLimits &limits)
{
    const std::optional<QString> endpoint = resolveLlmEndpoint(config.base());
    if (!endpoint)
        return failed(QStringLiteral("API 地址无效：需以 http(s):// 开头"));
    if (config.model().trimmed().isEmpty())
        return failed(QStringLiteral("请先在设置中填写模型名"));

    QNetworkRequest request{QUrl(*endpoint)};
    // The key must not follow a redirect to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("Content-Type", "application/json");
    if (const QString key = config.key().trimmed(); !key.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    // The replace handler substitutes U+FFFD for invalid UTF-8, where the default one would throw.
    // The -1 gives compact text, and false leaves non-ASCII characters unescaped.
    const QByteArray body = QByteArray::fromStdString(buildLlmChatBody(config.model(), systemPrompt, userText)
                                                          .dump(-1, ' ', false, OrderedJson::error_handler_t::replace));

    // One client per call; it goes away with the call's end, whatever the outcome.
    auto *client = new QNetworkAccessManager;
    // The finished handler runs after this function has returned, so it shares ownership of the
    // promise, which cannot be copied.
    auto promise = std::make_shared<TextPromise>();
    promise->start();
    QNetworkReply *reply = client->post(request, body);
    // The model may think for the whole receive limit, and the answer must be in within it.
    auto *watchdog = new RequestWatchdog(reply, {limits.connect, limits.send, limits.receive, limits.receive}, true);
    auto *size = new AnswerSizeGuard(reply, limits.maxAnswerBytes);
    QObject::connect(reply, &QNetworkReply::finished, client, [client, reply, watchdog, size, promise] {
        settle(reply, *watchdog, *size, *promise);
        promise->finish();
        // Deletion is deferred because this handler runs inside a signal of the reply, which
        // belongs to the client and is destroyed with it, along with the size guard.
        client->deleteLater();
    });
    return promise->future();
}

LlmChat llmChatFunction(LlmLimits limits)
{
    // The limits are captured by value, so the returned function stays valid after this call ends.
    return [limits](const LlmConfig &config, const QString &systemPrompt, const QString &userText) {
        return llmChatCompletion(config, systemPrompt, userText, limits);
    };
}
