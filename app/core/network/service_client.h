#pragma once

#include "core/network/service_config.h"
#include "core/network/service_response.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPromise>
#include <QPair>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AuthEventBus;
class TokenStore;

// One call to the service, relative to its origin.
struct ServiceRequest
{
    QByteArray method = "GET";
    // Appended to the origin, starting with a slash ("/api/auth/login").
    QString path;
    QUrlQuery query;
    // A JSON body; sent compact with "Content-Type: application/json".
    std::optional<OrderedJson> json;
    // A raw body instead (uploads); give its own "Content-Type" in headers.
    std::optional<QByteArray> bytes;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Limits for this request only; the client's own apply when unset.
    std::optional<ServiceConfig::Millis> sendTimeout;
    std::optional<ServiceConfig::Millis> receiveTimeout;
    // For downloads: the longest the whole answer may take from the end of sending (beside
    // the limit on each pause), and the most bytes it may have. An answer that passes either
    // is cut off and fails (ServiceFailure::answerTooSlow, or ServiceFailure::tooLarge as soon
    // as its declared length or its bytes pass the size). An error status outside 200..299
    // takes at most AnswerSizeGuard::kErrorBodyBytes of its page, and its failure is the
    // status (badResponse) even when the page was cut off.
    std::optional<ServiceConfig::Millis> wholeAnswerTimeout;
    std::optional<qint64> maxAnswerBytes;
    // Called on the UI thread with the bytes of the body sent so far and the total.
    std::function<void(qint64 sent, qint64 total)> uploadProgress;
};

// The HTTP client of the account service. Every request goes to the configured origin with
// the signed-in account's bearer token (when one is stored) and the client's time limits.
// The future holds the answer for a status of 200..299; every other outcome fails it with a
// ServiceError carrying the ready-to-show text. A 401 answer is also reported to the
// AuthEventBus, once, before the caller sees the failure. Used from the UI thread; requests
// still running when the client is destroyed end cancelled.
class ServiceClient : public QObject
{
    Q_OBJECT
public:
    ServiceClient(ServiceConfig config, TokenStore &tokens, AuthEventBus &events, QObject *parent = nullptr);
    ~ServiceClient() override;

    const ServiceConfig &config() const { return m_config; }
    QString origin() const { return m_config.apiOrigin; }
    bool isConfigured() const { return !m_config.apiOrigin.isEmpty(); }

    QFuture<ServiceResponse> send(const ServiceRequest &request);
    QFuture<ServiceResponse> get(const QString &path, const QUrlQuery &query = {});
    // A POST with a JSON body, or with no body when none is given.
    QFuture<ServiceResponse> post(const QString &path, std::optional<OrderedJson> body = {});

private:
    QNetworkAccessManager m_nam;
    // The promises of the requests sent, for ending those still in flight when the client goes.
    std::vector<std::weak_ptr<QPromise<ServiceResponse>>> m_inFlight;
    ServiceConfig m_config;
    TokenStore &m_tokens;
    AuthEventBus &m_events;
};
