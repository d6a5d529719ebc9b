#include "core/network/llm_chat.h"
#include "support/wait_for.h"
#include "support/chat_stand_in.h"
#include "support/qt_printers.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The message of the failure the call ended with, or nothing when it succeeded.
std::optional<QString> chatFailureOf(QFuture<QString> future)
{
    try {
        waitFor(future);
    } catch (const LlmException &error) {
        return error.message();
    }
    return std::nullopt;
}


// A loopback chat service that answers over the raw socket in ways a sound server never
// does: a reply that trickles in a byte at a time, a stream that never ends, a body larger
// than the call accepts, or a declared length far beyond it.
class UnrulyChatServer : public QObject
{
public:
    enum class Manner { trickle, endlessSlow, endlessFast, oversizedBody, hugeDeclaredLength };

    explicit UnrulyChatServer(Manner manner) : m_manner(manner)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool start() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    // Answers once the whole request (headers and the body they announce) has arrived.
    void serve(QTcpSocket *socket)
    {
        auto *request = new QByteArray;
        QObject::connect(socket, &QObject::destroyed, [request] { delete request; });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            const qsizetype headersEnd = request->indexOf("\r\n\r\n");
            if (headersEnd < 0)
                return;
            const QByteArray lengthHeader = "content-length:";
            const QByteArray headers = request->left(headersEnd).toLower();
            const qsizetype at = headers.indexOf(lengthHeader);
            const qsizetype announced =
                at < 0 ? 0 : headers.mid(at + lengthHeader.size()).split('\r').first().trimmed().toLongLong();
            if (request->size() - headersEnd - 4 < announced)
                return;
            QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
            answer(socket);
        });
    }

    void answer(QTcpSocket *socket)
    {
        const QByteArray reply = ChatStandIn::replyBody(QStringLiteral("终于到了"));
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        switch (m_manner) {
        case Manner::trickle: {
            socket->write(head + "Content-Length: " + QByteArray::number(reply.size()) + "\r\n\r\n");
            every(socket, 20, [socket, reply, sent = qsizetype(0)]() mutable {
                if (sent < reply.size())
                    socket->write(reply.mid(sent++, 1));
            });
            break;
        }
        case Manner::endlessSlow:
        case Manner::endlessFast: {
            socket->write(head + "Transfer-Encoding: chunked\r\n\r\n");
            // Slowly a few bytes at a time, or fast in pieces of 4 KiB.
            const bool slow = m_manner == Manner::endlessSlow;
            const QByteArray chunk = slow ? "10\r\n" + QByteArray(0x10, ' ') + "\r\n"
                                          : "1000\r\n" + QByteArray(0x1000, ' ') + "\r\n";
            every(socket, slow ? 20 : 1, [socket, chunk] { socket->write(chunk); });
            break;
        }
        case Manner::oversizedBody: {
            const QByteArray padded = QByteArray(64 * 1024, ' ') + reply;
            socket->write(head + "Content-Length: " + QByteArray::number(padded.size()) + "\r\n\r\n" + padded);
            break;
        }
        case Manner::hugeDeclaredLength:
            socket->write(head + "Content-Length: 40000000000\r\n\r\n" + reply);
            break;
        }
    }

    template<class F>
    static void every(QTcpSocket *socket, int intervalMs, F step)
    {
        auto *timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, step);
        timer->start(intervalMs);
    }

    Manner m_manner;
    QTcpServer m_server;
};

class LlmChatTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(service.start()); }

    LlmConfig config(const QString &key = QStringLiteral("sk-1")) const
    {
        return {service.origin() + QStringLiteral("/v1/"), key, QStringLiteral(" qwen-plus ")};
    }

    QFuture<QString> chat(const LlmConfig &config, LlmLimits limits = {})
    {
        return llmChatCompletion(config, QStringLiteral("你是助手"), QStringLiteral("正文"), limits);
    }

    ChatStandIn service;
};

TEST_F(LlmChatTest, ACallPostsTheBodyToTheChatPathAndGivesTheTrimmedReply)
{
    service.replyOnce(QStringLiteral("  润色后的文字\n"));
    EXPECT_EQ(waitFor(chat(config(QStringLiteral("  sk-1  ")))), QStringLiteral("润色后的文字"));

    ASSERT_EQ(service.requests().size(), 1);
    const ChatStandIn::Request request = service.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, QStringLiteral("/v1/chat/completions"));
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Authorization"), "Bearer sk-1");
    EXPECT_EQ(request.json().dump(),
              R"({"model":"qwen-plus","messages":[{"role":"system","content":"你是助手"},)"
              R"({"role":"user","content":"正文"}],"temperature":0.3,"stream":false})");
}

TEST_F(LlmChatTest, ABlankKeySendsNoAuthorizationHeader)
{
    for (const QString &key : {QString(), QStringLiteral("   ")}) {
        waitFor(chat(config(key)));
        EXPECT_FALSE(service.requests().last().hasHeader("Authorization"));
    }
}

TEST_F(LlmChatTest, AnUnusableBaseOrABlankModelFailsBeforeAnyRequest)
{
    const LlmConfig upperScheme(service.origin().replace(QStringLiteral("http"), QStringLiteral("HTTP")),
                                QString(), QStringLiteral("m"));
    EXPECT_EQ(chatFailureOf(chat(upperScheme)), QStringLiteral("API 地址无效：需以 http(s):// 开头"));
    EXPECT_EQ(chatFailureOf(chat(LlmConfig(QStringLiteral(" "), QString(), QStringLiteral("m")))),
              QStringLiteral("API 地址无效：需以 http(s):// 开头"));
    EXPECT_EQ(chatFailureOf(chat(LlmConfig(service.origin(), QString(), QStringLiteral("  ")))),
              QStringLiteral("请先在设置中填写模型名"));
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(LlmChatTest, FailureAnswersGiveTheirReadyToShowTexts)
{
    struct Case
    {
        ChatStandIn::Answer answer;
        const char *text;
    };
    const Case cases[] = {
        {{500, R"({"error":{"message":"  quota  "}})"}, "模型服务报错：quota"},
        {{502, "<html>Bad Gateway</html>", "text/html"}, "模型服务异常（502），请稍后重试"},
        {{400, R"({"error":"bad model"})"}, "模型服务报错：bad model"},
        {{404, R"({"error":{"message":"no such model"}})"},
         "接口不存在（404）：请检查 API 地址是否为 OpenAI 兼容格式、模型名是否正确"},
        {{401, R"({"error":{"message":"invalid key"}})"}, "API Key 无效或无权限（401/403）"},
        {{429, "{}"}, "请求太频繁或额度不足（429）"},
        {{200, R"({"choices":[]})"}, "模型未返回内容，请重试或换一个模型"},
        {{200, "[1,2,3]"}, "模型服务返回了无法解析的内容"},
        {{200, "plain words", "text/plain"}, "模型服务返回了无法解析的内容"},
    };
    for (const Case &c : cases) {
        service.answerOnce(c.answer);
        EXPECT_EQ(chatFailureOf(chat(config())), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST_F(LlmChatTest, AReplyInTheOlderCompletionFormIsAccepted)
{
    service.answerOnce({200, R"({"choices":[{"message":{"content":""},"text":" 旧格式 "}]})"});
    EXPECT_EQ(waitFor(chat(config())), QStringLiteral("旧格式"));
}

TEST_F(LlmChatTest, AnAnswerSlowerThanTheReceiveLimitEndsAsATimeout)
{
    service.replyOnce(QStringLiteral("late"), 2'000);
    LlmLimits shortLimits;
    shortLimits.receive = std::chrono::milliseconds(200);
    EXPECT_EQ(chatFailureOf(chat(config(), shortLimits)), QStringLiteral("模型服务响应超时，请重试或换更快的模型"));
}

TEST_F(LlmChatTest, ASlowAnswerWithinTheLimitArrives)
{
    service.replyOnce(QStringLiteral("思考后的回答"), 300);
    EXPECT_EQ(waitFor(chat(config())), QStringLiteral("思考后的回答"));
}

TEST_F(LlmChatTest, SeveralCallsInFlightEachGetTheirOwnAnswer)
{
    service.replyOnce(QStringLiteral("first"), 300);
    service.replyOnce(QStringLiteral("second"));
    QFuture<QString> first = chat(config());
    // The second call starts once the first one is waiting for its held-back answer.
    ASSERT_TRUE(spinUntil([this] { return service.requests().size() == 1; }));
    QFuture<QString> second = chat(config());
    EXPECT_EQ(waitFor(second), QStringLiteral("second"));
    EXPECT_EQ(waitFor(first), QStringLiteral("first"));
}

TEST_F(LlmChatTest, NoServiceListeningGivesTheCannotConnectText)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    const LlmConfig nobody(QStringLiteral("http://127.0.0.1:%1").arg(port), QString(), QStringLiteral("m"));
    EXPECT_EQ(chatFailureOf(chat(nobody)), QStringLiteral("连不上模型服务，请检查 API 地址与网络"));
}

TEST_F(LlmChatTest, TheChatFunctionHandsItsArgumentsToTheCall)
{
    const LlmChat chatFunction = llmChatFunction();
    EXPECT_EQ(waitFor(chatFunction(config(), QStringLiteral("系统"), QStringLiteral("用户"))),
              service.defaultReply());
    const OrderedJson messages = service.requests().last().json()["messages"];
    EXPECT_EQ(messages[0]["content"], "系统");
    EXPECT_EQ(messages[1]["content"], "用户");
}

TEST_F(LlmChatTest, AnAnswerThatTricklesNeverEndsOrOutgrowsTheCallEndsWithoutHoldingIt)
{
    using Manner = UnrulyChatServer::Manner;
    struct Case
    {
        Manner manner;
        int receiveMs;
        const char *text;
    };
    const Case cases[] = {
        // Each byte arrives well within the limit, but the whole answer does not.
        {Manner::trickle, 300, "模型服务响应超时，请重试或换更快的模型"},
        {Manner::endlessSlow, 300, "模型服务响应超时，请重试或换更快的模型"},
        {Manner::endlessFast, 60'000, "模型服务返回的内容过大，已停止接收"},
        {Manner::oversizedBody, 60'000, "模型服务返回的内容过大，已停止接收"},
        {Manner::hugeDeclaredLength, 60'000, "模型服务返回的内容过大，已停止接收"},
    };
    for (const Case &c : cases) {
        UnrulyChatServer unruly(c.manner);
        ASSERT_TRUE(unruly.start());
        LlmLimits limits;
        limits.receive = std::chrono::milliseconds(c.receiveMs);
        limits.maxAnswerBytes = 16 * 1024;
        const LlmConfig target(unruly.origin(), QString(), QStringLiteral("m"));
        EXPECT_EQ(chatFailureOf(chat(target, limits)), QString::fromUtf8(c.text)) << int(c.manner);
    }
}

TEST_F(LlmChatTest, AnAnswerJustWithinTheSizeLimitArrives)
{
    service.replyOnce(QStringLiteral("短"));
    LlmLimits limits;
    limits.maxAnswerBytes = ChatStandIn::replyBody(QStringLiteral("短")).size();
    EXPECT_EQ(waitFor(chat(config(), limits)), QStringLiteral("短"));
}

}  // namespace
