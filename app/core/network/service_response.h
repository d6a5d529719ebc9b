#pragma once

#include "core/platform/ordered_json.h"

#include <QByteArray>
#include <QString>

#include <optional>

// One answer of the service: its status, the raw bytes, and the body read from them. A
// body that the service labels as JSON is parsed; anything else (or JSON that does not
// parse) is passed through as a JSON string holding the text.
struct ServiceResponse
{
    // The HTTP status; 0 when the answer carried none.
    int status = 0;
    QByteArray contentType;
    QByteArray raw;
    OrderedJson body;

    static ServiceResponse fromBytes(int status, QByteArray contentType, QByteArray raw);
};

// The service's convention for a successful body: a JSON object whose "ok" is the boolean
// true. "true" as text or the number 1 do not count.
bool isOkEnvelope(const OrderedJson &body);

// The service's own ready-to-show message: the body's "error" when the body is a JSON
// object and "error" is a non-empty text; nothing otherwise or without a response.
std::optional<QString> serverMessage(const ServiceResponse *response);

// The text of a JSON string member, or nothing when the member is absent or not a string.
std::optional<QString> jsonText(const OrderedJson &object, const char *key);
