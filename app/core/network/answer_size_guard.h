#pragma once

#include <QByteArray>
#include <QObject>

class QNetworkReply;

// Takes in the answer of a reply within a size limit. The reply's own buffer is bounded and
// emptied into this guard at each readyRead, so that the network thread reads no further
// ahead than that buffer and every piece reaches the check: with an unbounded buffer Qt hands
// over the pieces of a fast answer as one readyRead that comes only once they stop, which an
// endless answer never does. The reply is aborted as soon as its declared length or the bytes
// arrived pass the limit, so that no more than about the limit is ever held. Lives as a child
// of the reply; create it right after the request, before the event loop runs.
class AnswerSizeGuard : public QObject
{
public:
    // What the reply may hold between two reads.
    static constexpr qint64 kReadBufferBytes = 64 * 1024;

    // The most of an error page (a status outside 200..299) that limitErrorPages() lets in:
    // the service's own message fits many times over.
    static constexpr qint64 kErrorBodyBytes = 64 * 1024;

    AnswerSizeGuard(QNetworkReply *reply, qint64 maxBytes);

    // From now on an answer whose status is an error is held to kErrorBodyBytes (or the
    // limit, when that is smaller): nobody reads further into an error page.
    void limitErrorPages() { m_errorPagesLimited = true; }

    // True once the answer passed the limit (the reply was aborted).
    bool tripped() const { return m_tripped; }
    // The answer as it arrived, with what the reply still holds; empty once tripped. For
    // the reply's finished handler.
    QByteArray takeBody();

private:
    void boundAgain();
    void readArrived();
    void check(qint64 received, qint64 total);

    QNetworkReply *m_reply;
    qint64 m_maxBytes;
    bool m_errorPagesLimited = false;
    QByteArray m_body;
    bool m_tripped = false;
};
