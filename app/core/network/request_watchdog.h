#pragma once

#include "core/network/service_config.h"
#include "core/network/service_error.h"

#include <QObject>
#include <QTimer>

#include <optional>

class QNetworkReply;

// Enforces the time limits of one request and aborts it when a limit runs out.
//
// The phases follow what the reply reports: connecting (from the start of a new connection
// until TLS is up), sending (each pause between body chunks) and receiving (waiting for the
// answer and each pause while it streams in). Qt reports the start of a connection but not
// its end, except through the TLS handshake, so the connecting phase is only tracked for
// https; plain http is accepted for loopback origins only, where connecting is immediate.
// A request without a body is waiting for its answer as soon as it is connected. The receive
// limit restarts with each piece of the answer (a long download that keeps moving is fine);
// a limit on the whole answer, when given, runs from the end of sending beside it, so that a
// trickle cannot hold the request open (it ends as ServiceFailure::answerTooSlow: the answer
// was coming, only too slowly). Lives as a child of the reply.
class RequestWatchdog : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        ServiceConfig::Millis connect;
        ServiceConfig::Millis send;
        ServiceConfig::Millis receive;
        // From the end of sending until the last byte of the answer; none: no such limit.
        std::optional<ServiceConfig::Millis> wholeAnswer = std::nullopt;
    };

    RequestWatchdog(QNetworkReply *reply, Limits limits, bool hasBody);

    // The timeout that aborted the request, if one did.
    std::optional<ServiceFailure> expired() const { return m_expired; }

private:
    enum class Phase { connecting, sending, receiving };

    void arm(Phase phase);
    void onTimeout();
    void expire(ServiceFailure failure);

    QNetworkReply *m_reply;
    Limits m_limits;
    Phase m_phase = Phase::receiving;
    QTimer m_timer;
    QTimer m_wholeAnswer;
    bool m_wholeAnswerStarted = false;
    std::optional<ServiceFailure> m_expired;
};
