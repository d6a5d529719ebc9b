#pragma once

#include <QString>

#include <chrono>

// Where the account service lives and how long a request may take. The origin comes from
// the environment variable LEDRA_API_ORIGIN; no host is built in, and without one every
// account call fails with a clear message while guest mode keeps working.
struct ServiceConfig
{
    using Millis = std::chrono::milliseconds;

    // The service origin without a trailing slash ("https://example.org"); empty when the
    // program runs without a service.
    QString apiOrigin;
    // Until the connection is up.
    Millis connectTimeout{10'000};
    // Longest pause while the request body goes out.
    Millis sendTimeout{15'000};
    // Longest pause while waiting for or reading the answer.
    Millis receiveTimeout{15'000};

    // The origin from LEDRA_API_ORIGIN and the standard time limits.
    static ServiceConfig fromEnvironment();
};

// The usable form of an origin setting: trimmed, trailing slashes dropped. Gives an empty
// text (no service) unless it is an https origin with a host, or an http origin on this
// machine (the loopback addresses), because the bearer token must not cross the network
// unencrypted. A path, query or user part also makes it unusable.
QString normalizeApiOrigin(const QString &text);
