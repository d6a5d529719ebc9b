#include "core/network/answer_size_guard.h"

#include <QNetworkReply>

#include <algorithm>

AnswerSizeGuard::AnswerSizeGuard(QNetworkReply *reply, qint64 maxBytes)
    : QObject(reply), m_reply(reply), m_maxBytes(maxBytes)
{
    // Qt tells its network thread of the buffer's size only once the request has reached
    // that thread; a request with a body (even an empty one) reaches it in a later turn of the
    // event loop, and a size given before that is lost. So the size is given again in the next
    // turn, queued behind the start of the request: it then reaches the network thread right
    // after the request and before any byte of the answer is read. The first signs of the
    // request on its way give it again for a request that starts later still (a body that is
    // buffered first).
    reply->setReadBufferSize(kReadBufferBytes);
    QMetaObject::invokeMethod(this, &AnswerSizeGuard::boundAgain, Qt::QueuedConnection);
    connect(reply, &QNetworkReply::uploadProgress, this, &AnswerSizeGuard::boundAgain);
    connect(reply, &QNetworkReply::requestSent, this, &AnswerSizeGuard::boundAgain);
    connect(reply, &QNetworkReply::metaDataChanged, this, &AnswerSizeGuard::boundAgain);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (m_errorPagesLimited && status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
            m_maxBytes = std::min(m_maxBytes, kErrorBodyBytes);
        const QVariant declared = m_reply->header(QNetworkRequest::ContentLengthHeader);
        check(0, declared.isValid() ? declared.toLongLong() : -1);
    });
    connect(reply, &QNetworkReply::readyRead, this, &AnswerSizeGuard::readArrived);
    connect(reply, &QNetworkReply::downloadProgress, this, &AnswerSizeGuard::check);
}

void AnswerSizeGuard::boundAgain()
{
    if (!m_tripped)
        m_reply->setReadBufferSize(kReadBufferBytes);
}

QByteArray AnswerSizeGuard::takeBody()
{
    readArrived();
    return m_tripped ? QByteArray() : std::exchange(m_body, {});
}

void AnswerSizeGuard::readArrived()
{
    if (m_tripped)
        return;
    // At most one byte past the limit is taken, so the check sees an answer that passes it.
    const qint64 room = m_maxBytes + 1 - m_body.size();
    if (room > 0)
        m_body += m_reply->read(room);
    check(m_body.size(), -1);
}

void AnswerSizeGuard::check(qint64 received, qint64 total)
{
    if (m_tripped || (received <= m_maxBytes && total <= m_maxBytes))
        return;
    m_tripped = true;
    m_body = {};
    m_reply->abort();
}
