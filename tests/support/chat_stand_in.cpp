#include "support/chat_stand_in.h"

#include <QHttpServer>
#include <QTimer>

#include <memory>

ChatStandIn::ChatStandIn(QObject *parent) : QObject(parent), m_http(std::make_unique<QHttpServer>())
{
    m_http->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        m_requests.append(recordRequest(request));

        Answer answer{200, replyBody(m_defaultReply)};
        if (!m_scripted.empty()) {
            answer = m_scripted.front();
            m_scripted.pop_front();
        }
        const auto status = static_cast<QHttpServerResponder::StatusCode>(answer.status);
        if (answer.delayMs <= 0) {
            responder.write(answer.body, answer.contentType, status);
            return;
        }
        // The responder keeps the connection; it answers when the timer fires.
        auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
        QTimer::singleShot(answer.delayMs, this,
                           [held, answer, status] { held->write(answer.body, answer.contentType, status); });
    });
}

ChatStandIn::~ChatStandIn() = default;

bool ChatStandIn::start()
{
    m_port = m_http->listen(QHostAddress::LocalHost, 0);
    return m_port != 0;
}

QString ChatStandIn::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void ChatStandIn::answerOnce(Answer answer)
{
    m_scripted.push_back(std::move(answer));
}

void ChatStandIn::replyOnce(const QString &text, int delayMs)
{
    answerOnce({200, replyBody(text), "application/json", delayMs});
}

void ChatStandIn::failOnce(int status, const OrderedJson &body)
{
    answerOnce({status, QByteArray::fromStdString(body.dump())});
}

QByteArray ChatStandIn::replyBody(const QString &text)
{
    OrderedJson message = {{"role", "assistant"}, {"content", text.toStdString()}};
    OrderedJson choice = {{"index", 0}, {"message", message}, {"finish_reason", "stop"}};
    OrderedJson body = {
        {"id", "chatcmpl-stand-in"}, {"object", "chat.completion"}, {"choices", OrderedJson::array({choice})}};
    return QByteArray::fromStdString(body.dump());
}
