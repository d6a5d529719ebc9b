#include "core/network/request_watchdog.h"

#include <QNetworkReply>

RequestWatchdog::RequestWatchdog(QNetworkReply *reply, Limits limits, bool hasBody)
    : QObject(reply), m_reply(reply), m_limits(limits)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RequestWatchdog::onTimeout);
    m_wholeAnswer.setSingleShot(true);
    connect(&m_wholeAnswer, &QTimer::timeout, this, [this] { expire(ServiceFailure::answerTooSlow); });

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
    // Each piece of the answer restarts the receive limit.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { arm(Phase::receiving); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this] { arm(Phase::receiving); });
    connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    connect(reply, &QNetworkReply::finished, &m_wholeAnswer, &QTimer::stop);

    arm(afterConnecting);
}

void RequestWatchdog::arm(Phase phase)
{
    if (m_expired)
        return;
    // The limit on the whole answer starts once, when the answer is first awaited.
    if (phase == Phase::receiving && m_limits.wholeAnswer && !m_wholeAnswerStarted) {
        m_wholeAnswerStarted = true;
        m_wholeAnswer.start(*m_limits.wholeAnswer);
    }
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
        return expire(ServiceFailure::connectionTimeout);
    case Phase::sending:
        return expire(ServiceFailure::sendTimeout);
    case Phase::receiving:
        return expire(ServiceFailure::receiveTimeout);
    }
}

void RequestWatchdog::expire(ServiceFailure failure)
{
    if (m_expired)
        return;
    m_expired = failure;
    m_timer.stop();
    m_wholeAnswer.stop();
    m_reply->abort();
}
