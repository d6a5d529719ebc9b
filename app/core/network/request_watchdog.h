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
// limit either restarts with each piece of the answer (a long download that keeps moving is
// fine) or covers the whole answer from the end of sending (a trickle cannot hold the request
// open). Lives as a child of the reply.
class RequestWatchdog : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        ServiceConfig::Millis connect;
        ServiceConfig::Millis send;
        ServiceConfig::Millis receive;
    };

    // What the receive limit measures: each pause in the answer, or the whole answer.
    enum class AnswerLimit { eachPause, whole };

    RequestWatchdog(QNetworkReply *reply, Limits limits, bool hasBody,
                    AnswerLimit answerLimit = AnswerLimit::eachPause);

    // The timeout that aborted the request, if one did.
    std::optional<ServiceFailure> expired() const { return m_expired; }

private:
    enum class Phase { connecting, sending, receiving };

    void arm(Phase phase);
    void onTimeout();

    QNetworkReply *m_reply;
    Limits m_limits;
    AnswerLimit m_answerLimit;
    Phase m_phase = Phase::receiving;
    QTimer m_timer;
    std::optional<ServiceFailure> m_expired;
};
