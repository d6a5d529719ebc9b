#include "core/network/request_watchdog.h"

#include <QNetworkReply>

RequestWatchdog::RequestWatchdog(QNetworkReply *reply, Limits limits, bool hasBody, AnswerLimit answerLimit)
    : QObject(reply), m_reply(reply), m_limits(limits), m_answerLimit(answerLimit)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RequestWatchdog::onTimeout);

    const Phase afterConnecting = hasBody ? Phase::sending : Phase::receiving;
    if (reply->url().scheme() == QLatin1String("https")) {
        connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] { arm(Phase::connecting); });
        connect(reply, &QNetworkReply::encrypted, this, [this, afterConnecting] {
            if (m_phase == Phase::connecting)
                arm(afterConnecting);
        });
    }
    // The body is through when its last byte has gone out. (QNetworkReply::requestSent
    // is no help here: Qt 6.4 emits it after the first chunk of a body, and never for a
    // request without one.)
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (m_phase == Phase::receiving || sent <= 0)
            return;
        arm(total > 0 && sent >= total ? Phase::receiving : Phase::sending);
    });
    // Each piece of the answer restarts the receive limit, unless it covers the whole answer.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { arm(Phase::receiving); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this] { arm(Phase::receiving); });
    connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);

    arm(afterConnecting);
}

void RequestWatchdog::arm(Phase phase)
{
    if (m_expired)
        return;
    const bool answerRunning = m_phase == Phase::receiving && m_timer.isActive();
    if (phase == Phase::receiving && answerRunning && m_answerLimit == AnswerLimit::whole)
        return;
    m_phase = phase;
    switch (phase) {
    case Phase::connecting:
        m_timer.start(m_limits.connect);
        break;
    case Phase::sending:
        m_timer.start(m_limits.send);
        break;
    case Phase::receiving:
        m_timer.start(m_limits.receive);
        break;
    }
}

void RequestWatchdog::onTimeout()
{
    switch (m_phase) {
    case Phase::connecting:
        m_expired = ServiceFailure::connectionTimeout;
        break;
    case Phase::sending:
        m_expired = ServiceFailure::sendTimeout;
        break;
    case Phase::receiving:
        m_expired = ServiceFailure::receiveTimeout;
        break;
    }
    m_reply->abort();
}
