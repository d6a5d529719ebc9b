#pragma once

#include "core/platform/ordered_json.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrlQuery>

class QHttpServerRequest;

// One request as it reached a stand-in service.
struct RecordedRequest
{
    QByteArray method;
    QString path;
    QUrlQuery query;
    // Header names in lower case.
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;

    bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    // The body parsed as JSON; discarded when it is not JSON.
    OrderedJson json() const;
};

RecordedRequest recordRequest(const QHttpServerRequest &request);
