#include "support/recorded_request.h"

#include <QHttpServerRequest>

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

}  // namespace

OrderedJson RecordedRequest::json() const
{
    return OrderedJson::parse(body.cbegin(), body.cend(), nullptr, false);
}

RecordedRequest recordRequest(const QHttpServerRequest &request)
{
    RecordedRequest out;
    out.method = methodName(request.method());
    out.path = request.url().path();
    out.query = request.query();
    for (const auto &[name, value] : request.headers())
        out.headers.insert(name.toLower(), value);
    out.body = request.body();
    return out;
}
