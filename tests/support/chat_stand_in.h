#pragma once

#include "core/platform/ordered_json.h"
#include "support/recorded_request.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class QHttpServer;

// A stand-in for a chat-completion service on the loopback interface: a real HTTP server
// that answers POSTs in the OpenAI-compatible form. By default every call gets a reply whose
// first choice's message content is defaultReply(); tests queue scripted answers (another
// reply, a status with an error body, any raw body, or an answer held back for a while) and
// read every request as it arrived.
class ChatStandIn : public QObject
{
    Q_OBJECT
public:
    using Request = RecordedRequest;

    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        // Milliseconds to hold the answer back.
        int delayMs = 0;
    };

    explicit ChatStandIn(QObject *parent = nullptr);
    ~ChatStandIn() override;

    // Listens on 127.0.0.1 at a free port.
    bool start();
    // "http://127.0.0.1:<port>", a base address without a path.
    QString origin() const;

    void setDefaultReply(const QString &text) { m_defaultReply = text; }
    QString defaultReply() const { return m_defaultReply; }

    // The next call gets this answer; several queue up, first in first out.
    void answerOnce(Answer answer);
    // The next call gets a successful reply carrying the text as the message content.
    void replyOnce(const QString &text, int delayMs = 0);
    // The next call gets the status with this JSON body.
    void failOnce(int status, const OrderedJson &body);

    // A successful body in the OpenAI-compatible form with the text as message content.
    static QByteArray replyBody(const QString &text);

    QList<Request> requests() const { return m_requests; }

private:
    std::unique_ptr<QHttpServer> m_http;
    quint16 m_port = 0;
    QString m_defaultReply = QStringLiteral("好的");
    std::deque<Answer> m_scripted;
    QList<Request> m_requests;
};
