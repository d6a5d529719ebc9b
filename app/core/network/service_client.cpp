#include "core/network/service_client.h"

#include "core/network/answer_size_guard.h"
#include "core/network/auth_event_bus.h"
#include "core/network/request_watchdog.h"
#include "core/network/service_error.h"
#include "core/network/token_store.h"

#include <QNetworkReply>
#include <QPromise>

#include <memory>

namespace {

using ResponsePromise = QPromise<ServiceResponse>;

bool hasHeader(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace

ServiceClient::ServiceClient(ServiceConfig config, TokenStore &tokens, AuthEventBus &events, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_tokens(tokens), m_events(events)
{
}

ServiceClient::~ServiceClient()
{
    // Requests still in flight end with a "cancelled" failure, never as a cancelled future:
    // Qt 6.4's onFailed after a cancelled future reads a result that is not there.
    for (const std::weak_ptr<ResponsePromise> &held : m_inFlight) {
        if (const std::shared_ptr<ResponsePromise> promise = held.lock(); promise && !promise->future().isFinished()) {
            promise->setException(ServiceError(ServiceFailure::cancelled));
            promise->finish();
        }
    }
    for (QNetworkReply *reply : m_nam.findChildren<QNetworkReply *>()) {
        reply->disconnect(this);
        reply->abort();
    }
}

QFuture<ServiceResponse> ServiceClient::get(const QString &path, const QUrlQuery &query)
{
    ServiceRequest request;
    request.path = path;
    request.query = query;
    return send(request);
}

QFuture<ServiceResponse> ServiceClient::post(const QString &path, std::optional<OrderedJson> body)
{
    ServiceRequest request;
    request.method = "POST";
    request.path = path;
    request.json = std::move(body);
    return send(request);
}

QFuture<ServiceResponse> ServiceClient::send(const ServiceRequest &request)
{
    auto promise = std::make_shared<ResponsePromise>();
    promise->start();
    QFuture<ServiceResponse> future = promise->future();
    if (!isConfigured()) {
        promise->setException(ServiceError(ServiceFailure::notConfigured));
        promise->finish();
        return future;
    }

    std::erase_if(m_inFlight, [](const std::weak_ptr<ResponsePromise> &held) { return held.expired(); });
    m_inFlight.push_back(promise);

    QUrl url(m_config.apiOrigin + request.path);
    if (!request.query.isEmpty())
        url.setQuery(request.query);
    QNetworkRequest networkRequest(url);
    // The bearer token must not follow a redirect to another host.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (!hasHeader(request.headers, "Content-Type"))
        networkRequest.setRawHeader("Content-Type", "application/json");
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (const std::optional<QString> token = m_tokens.token(); token && !token->isEmpty())
        networkRequest.setRawHeader("Authorization", "Bearer " + token->toUtf8());

    QByteArray body;
    if (request.json)
        body = QByteArray::fromStdString(request.json->dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
    else if (request.bytes)
        body = *request.bytes;

    QNetworkReply *reply = m_nam.sendCustomRequest(networkRequest, request.method, body);
    auto *watchdog =
        new RequestWatchdog(reply,
                            {m_config.connectTimeout, request.sendTimeout.value_or(m_config.sendTimeout),
                             request.receiveTimeout.value_or(m_config.receiveTimeout), request.wholeAnswerTimeout},
                            !body.isEmpty());
    AnswerSizeGuard *size = request.maxAnswerBytes ? new AnswerSizeGuard(reply, *request.maxAnswerBytes) : nullptr;
    if (size)
        size->limitErrorPages();
    const auto bodyOf = [reply, size] { return size ? size->takeBody() : reply->readAll(); };
    if (request.uploadProgress) {
        connect(reply, &QNetworkReply::uploadProgress, this,
                [progress = request.uploadProgress](qint64 sent, qint64 total) { progress(sent, total); });
    }

    connect(reply, &QNetworkReply::finished, this, [this, reply, watchdog, size, bodyOf, promise] {
        reply->deleteLater();
        std::optional<ServiceError> failure;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool refused = status.isValid() && (status.toInt() < 200 || status.toInt() > 299);
        const bool cutOff = (size && size->tripped()) || watchdog->expired();
        if (refused && cutOff) {
            // The service said no before its answer was cut off: that is the cause, whatever
            // the size or pace of the error page that came with it.
            failure.emplace(ServiceFailure::badResponse,
                            ServiceResponse::fromBytes(status.toInt(), reply->rawHeader("Content-Type"), {}));
        } else if (size && size->tripped()) {
            failure.emplace(ServiceFailure::tooLarge);
        } else if (const auto timeout = watchdog->expired()) {
            failure.emplace(*timeout);
        } else if (status.isValid()) {
            ServiceResponse response =
                ServiceResponse::fromBytes(status.toInt(), reply->rawHeader("Content-Type"), bodyOf());
            const bool success = response.status >= 200 && response.status <= 299;
            if (success && reply->error() == QNetworkReply::NoError) {
                promise->addResult(std::move(response));
                promise->finish();
                return;
            }
            // A successful status whose body was cut short or could not be decoded is a
            // failure of the transfer, not an answer.
            if (success)
                failure.emplace(classifyNetworkError(reply->error()));
            else
                failure.emplace(ServiceFailure::badResponse, std::move(response));
        } else {
            const ServiceFailure kind = classifyNetworkError(reply->error());
            if (kind == ServiceFailure::badResponse)
                failure.emplace(kind, ServiceResponse::fromBytes(0, {}, bodyOf()));
            else
                failure.emplace(kind);
        }
        // The sign-in controller hears of an expired token before the caller sees the failure.
        if (failure->status() == 401)
            m_events.emitEvent(AuthEvent::expired);
        promise->setException(*failure);
        promise->finish();
    });
    return future;
}
