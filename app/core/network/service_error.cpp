/*
 * Turns a failed request into one kind of failure and one text for the user. A transport error is
 * first mapped to a kind; constructing a ServiceError then fixes its text from the kind and the
 * answer, and friendlyHttpError later only hands that text out. Exceptions of other types get one
 * general text, so their own wording stays off the screen.
 */
#include "core/network/service_error.h"

namespace {

QString describe(ServiceFailure kind, const std::optional<ServiceResponse> &response)
{
    const ServiceResponse *answer = response ? &*response : nullptr;
    switch (kind) {
    case ServiceFailure::connectionTimeout:
    case ServiceFailure::sendTimeout:
    case ServiceFailure::receiveTimeout:
        return QStringLiteral("连接超时，请检查网络后重试");
    case ServiceFailure::badCertificate:
        return QStringLiteral("安全证书校验失败");
    case ServiceFailure::badResponse: {
        // The service's own message comes before the status texts, so a 409 that carries an
        // "error" text shows that text and not the one below.
        if (const auto message = serverMessage(answer))
            return *message;
        // Without an answer the status counts as 0 and ends in the "below 500" text, as do 302 and
        // 404; 503 gets the server text.
        const int status = answer ? answer->status : 0;
        if (status == 400)
            return QStringLiteral("请求参数有误");
        if (status == 401)
            return QStringLiteral("用户名或密码错误");
        if (status == 409)
            return QStringLiteral("用户名已存在");
        if (status < 500)
            return QStringLiteral("请求失败（%1）").arg(status);
        return QStringLiteral("服务器开小差了（%1），请稍后重试").arg(status);
    }
    case ServiceFailure::tooLarge:
        return QStringLiteral("返回的内容过大，已停止接收");
    case ServiceFailure::answerTooSlow:
        return QStringLiteral("服务器响应太慢，已停止接收，请稍后重试");
    case ServiceFailure::cancelled:
        return QStringLiteral("请求已取消");
    case ServiceFailure::connectionError:
        return QStringLiteral("网络连接失败，请检查网络");
    case ServiceFailure::unknown:
        if (const auto message = serverMessage(answer))
            return *message;
        return QStringLiteral("网络异常，请稍后重试");
    case ServiceFailure::notConfigured:
        return notConfiguredMessage();
    }
    return QStringLiteral("网络异常，请稍后重试");
}

}  // namespace

// The base class is initialised before the members, so describe() still sees the response that
// m_response then moves from.
ServiceError::ServiceError(ServiceFailure kind, std::optional<ServiceResponse> response)
    : ShownError(describe(kind, response)), m_kind(kind), m_response(std::move(response))
{
}

ServiceFailure classifyNetworkError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError:
        // Finished without an HTTP status.
        return ServiceFailure::badResponse;
    case QNetworkReply::OperationCanceledError:
        return ServiceFailure::cancelled;
    // Qt reports one timeout error without the phase, so this mapping never gives sendTimeout or
    // receiveTimeout; describe() words all three alike.
    case QNetworkReply::TimeoutError:
        return ServiceFailure::connectionTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return ServiceFailure::badCertificate;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return ServiceFailure::connectionError;
    // Errors that Qt derives from an HTTP status, such as ContentNotFoundError for 404, also land
    // here.
    default:
        return ServiceFailure::unknown;
    }
}

QString notConfiguredMessage()
{
    return QStringLiteral("未配置服务地址，账号功能暂不可用，可以游客身份继续使用");
}

QString friendlyHttpError(const std::exception &error)
{
    if (const auto *failure = dynamic_cast<const ServiceError *>(&error))
        return failure->message();
    return QStringLiteral("操作失败，请重试");
}

QString friendlyHttpError(const std::exception_ptr &error)
{
    try {
        // Rethrowing a null exception_ptr is undefined, so null skips the throw and gets the
        // general text, as does a thrown object that is no std::exception.
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return friendlyHttpError(e);
    } catch (...) {
    }
    return QStringLiteral("操作失败，请重试");
}
