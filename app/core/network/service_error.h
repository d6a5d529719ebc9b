#pragma once

#include "core/network/service_response.h"
#include "core/platform/shown_error.h"

#include <QNetworkReply>
#include <QString>

#include <exception>
#include <optional>

// Why a request to the service failed.
enum class ServiceFailure {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    // An answer arrived but its status is outside 200..299 (or it had none).
    badResponse,
    // The answer passed the request's size limit and was cut off.
    tooLarge,
    // The answer kept coming but not all of it within the request's limit on the whole
    // answer (a trickle): the service is too slow, not the network gone.
    answerTooSlow,
    cancelled,
    connectionError,
    // Anything the client cannot classify.
    unknown,
    // No service origin is configured, so nothing was sent.
    notConfigured,
};

// The failure of one request of the service client, carrying the answer when one arrived.
// what() and message() give the ready-to-show Chinese text of friendlyHttpError.
class ServiceError : public ShownError
{
public:
    explicit ServiceError(ServiceFailure kind, std::optional<ServiceResponse> response = {});

    ServiceFailure kind() const { return m_kind; }
    const std::optional<ServiceResponse> &response() const { return m_response; }
    // The answer's status, 0 without one.
    int status() const { return m_response ? m_response->status : 0; }

    void raise() const override { throw *this; }
    ServiceError *clone() const override { return new ServiceError(*this); }

private:
    ServiceFailure m_kind;
    std::optional<ServiceResponse> m_response;
};

// The kind of failure of a reply that ended with this error.
ServiceFailure classifyNetworkError(QNetworkReply::NetworkError error);

// The ready-to-show text for anything thrown while talking to the service. Failures of the
// service client get the text of their kind and status, with the service's own "error"
// message winning for answers that carry one; anything else reads "操作失败，请重试".
QString friendlyHttpError(const std::exception &error);
QString friendlyHttpError(const std::exception_ptr &error);

// The text shown when no service origin is configured.
QString notConfiguredMessage();
