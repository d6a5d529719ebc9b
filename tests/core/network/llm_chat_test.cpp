#include "core/network/llm_chat.h"
#include "support/wait_for.h"
#include "support/chat_stand_in.h"
#include "support/qt_printers.h"
#include "support/unruly_http_server.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The message of the failure the call ended with, or nothing when it succeeded.
std::optional<QString> chatFailureOf(QFuture<QString> future)
{
    try {
        // Waiting rethrows the failure kept in the future. An exception of another type is not
        // caught here and fails the test.
        waitFor(future);
    } catch (const LlmException &error) {
        return error.message();
    }
    return std::nullopt;
}

class LlmChatTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running against a service that did not
    // start.
    void SetUp() override { ASSERT_TRUE(service.start()); }

    LlmConfig config(const QString &key = QStringLiteral("sk-1")) const
    {
        // The slash at the end and the blanks around the model are deliberate: the first test
        // expects /v1/chat/completions without a double slash, and "qwen-plus".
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
    // Comparing the dumped text fixes the order of the keys and the exact form of 0.3, not just
    // the values.
    EXPECT_EQ(request.json().dump(), R"({"model":"qwen-plus","messages":[{"role":"system","content":"你是助手"},)"
                                     R"({"role":"user","content":"正文"}],"temperature":0.3,"stream":false})");
}

TEST_F(LlmChatTest, ABlankKeySendsNoAuthorizationHeader)
{
    // A null string and one of blanks are both treated as no key.
    for (const QString &key : {QString(), QStringLiteral("   ")}) {
        waitFor(chat(config(key)));
        EXPECT_FALSE(service.requests().last().hasHeader("Authorization"));
    }
}

TEST_F(LlmChatTest, AnUnusableBaseOrABlankModelFailsBeforeAnyRequest)
{
    // Just the case of the scheme is wrong while the address is otherwise the running service's,
    // so a refusal must come from the check of the prefix.
    const LlmConfig upperScheme(service.origin().replace(QStringLiteral("http"), QStringLiteral("HTTP")), QString(),
                                QStringLiteral("m"));
    EXPECT_EQ(chatFailureOf(chat(upperScheme)), QStringLiteral("API 地址无效：需以 http(s):// 开头"));
    EXPECT_EQ(chatFailureOf(chat(LlmConfig(QStringLiteral(" "), QString(), QStringLiteral("m")))),
              QStringLiteral("API 地址无效：需以 http(s):// 开头"));
    // The address is usable here, so that the check of the model is reached.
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
    // Where the service gives a message it is shown trimmed, whether error is an object or plain
    // text. For 404, 401 and 429 a fixed text replaces it. The 502 has a page instead of JSON and
    // falls back to its status. With status 200, an object without choices counts as an empty
    // reply, but an array or plain words count as unreadable.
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
        // Each answer serves one request, so the cases cannot mix as long as each call is waited
        // for before the next.
        service.answerOnce(c.answer);
        EXPECT_EQ(chatFailureOf(chat(config())), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST_F(LlmChatTest, AReplyInTheOlderCompletionFormIsAccepted)
{
    // The empty content does not count as a reply, so the text field beside the message is used,
    // and trimmed like any other reply.
    service.answerOnce({200, R"({"choices":[{"message":{"content":""},"text":" 旧格式 "}]})"});
    EXPECT_EQ(waitFor(chat(config())), QStringLiteral("旧格式"));
}

TEST_F(LlmChatTest, AnAnswerSlowerThanTheReceiveLimitEndsAsATimeout)
{
    // The answer is held back for 2000 ms against a limit of 200, so the limit passes long before
    // the answer.
    service.replyOnce(QStringLiteral("late"), 2'000);
    LlmLimits shortLimits;
    shortLimits.receive = std::chrono::milliseconds(200);
    EXPECT_EQ(chatFailureOf(chat(config(), shortLimits)), QStringLiteral("模型服务响应超时，请重试或换更快的模型"));
}

TEST_F(LlmChatTest, ASlowAnswerWithinTheLimitArrives)
{
    // The delay of 300 ms would break the limit of the test above, but not the default one used
    // here.
    service.replyOnce(QStringLiteral("思考后的回答"), 300);
    EXPECT_EQ(waitFor(chat(config())), QStringLiteral("思考后的回答"));
}

TEST_F(LlmChatTest, SeveralCallsInFlightEachGetTheirOwnAnswer)
{
    // Replies are handed out in the order in which requests arrive, so the first call must have
    // reached the service before the second starts; otherwise the two answers could change places.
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
    // Port 0 lets the system pick a free port. Closing the server afterwards leaves a number on
    // which nothing is listening.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    const LlmConfig nobody(QStringLiteral("http://127.0.0.1:%1").arg(port), QString(), QStringLiteral("m"));
    EXPECT_EQ(chatFailureOf(chat(nobody)), QStringLiteral("连不上模型服务，请检查 API 地址与网络"));
}

TEST_F(LlmChatTest, TheChatFunctionHandsItsArgumentsToTheCall)
{
    const LlmChat chatFunction = llmChatFunction();
    // No reply was queued, so the service answers with its default one.
    EXPECT_EQ(waitFor(chatFunction(config(), QStringLiteral("系统"), QStringLiteral("用户"))), service.defaultReply());
    const OrderedJson messages = service.requests().last().json()["messages"];
    EXPECT_EQ(messages[0]["content"], "系统");
    EXPECT_EQ(messages[1]["content"], "用户");
}

TEST_F(LlmChatTest, AnAnswerThatTricklesNeverEndsOrOutgrowsTheCallEndsWithoutHoldingIt)
{
    using Pace = UnrulyHttpServer::Pace;
    using Framing = UnrulyHttpServer::Framing;
    // A reply that would be accepted if it came in time and within the size, so a failure below is
    // due to the limits.
    const QByteArray reply = ChatStandIn::replyBody(QStringLiteral("终于到了"));
    const QByteArray megabyte(1024 * 1024, ' ');
    const qint64 standardCap = LlmLimits().maxAnswerBytes;
    struct Case
    {
        const char *name;
        UnrulyHttpServer::Answer answer;
        // The limit covers the whole answer, not the gap between two pieces. The cases about size
        // allow 60 seconds, so that the time limit does not end them first.
        int receiveMs;
        qint64 maxBytes;
        const char *text;
    };
    // In the oversized cases 65,536 blanks stand before a good reply, against a cap of 16,384
    // bytes. Blanks are legal before JSON, so reading it all would succeed and the cap must be
    // what ends the call. In the last case the body is short and just the declared length is huge,
    // so the call has to be refused on the header.
    const Case cases[] = {
        // Each byte arrives well within the limit, but the whole answer does not.
        {"trickle", {.body = reply, .pace = Pace::trickle}, 300, standardCap, "模型服务响应超时，请重试或换更快的模型"},
        {"endless slow",
         {.body = QByteArray(64 * 1024, ' '), .pace = Pace::trickle, .framing = Framing::chunked},
         300,
         standardCap,
         "模型服务响应超时，请重试或换更快的模型"},
        // Pieces of a megabyte as fast as they can go, against the standard cap.
        {"endless fast",
         {.body = megabyte, .pace = Pace::endless, .framing = Framing::chunked},
         60'000,
         standardCap,
         "模型服务返回的内容过大，已停止接收"},
        {"endless fast without framing",
         {.body = megabyte, .pace = Pace::endless, .framing = Framing::untilClose},
         60'000,
         standardCap,
         "模型服务返回的内容过大，已停止接收"},
        {"endless in small pieces",
         {.body = QByteArray(4096, ' '), .pace = Pace::endless, .framing = Framing::chunked},
         60'000,
         16 * 1024,
         "模型服务返回的内容过大，已停止接收"},
        {"oversized body",
         {.body = QByteArray(64 * 1024, ' ') + reply},
         60'000,
         16 * 1024,
         "模型服务返回的内容过大，已停止接收"},
        {"oversized body of no length",
         {.body = QByteArray(64 * 1024, ' ') + reply, .framing = Framing::untilClose},
         60'000,
         16 * 1024,
         "模型服务返回的内容过大，已停止接收"},
        {"huge declared length",
         {.body = reply, .declaredLength = 40'000'000'000},
         60'000,
         standardCap,
         "模型服务返回的内容过大，已停止接收"},
    };
    for (const Case &c : cases) {
        // A new server for each case, so that bytesSent counts this one answer.
        UnrulyHttpServer unruly(c.answer);
        ASSERT_TRUE(unruly.start());
        LlmLimits limits;
        limits.receive = std::chrono::milliseconds(c.receiveMs);
        limits.maxAnswerBytes = c.maxBytes;
        const LlmConfig target(unruly.origin(), QString(), QStringLiteral("m"));
        EXPECT_EQ(chatFailureOf(chat(target, limits)), QString::fromUtf8(c.text)) << c.name;
        // Cut off near the cap (without a bounded read the client takes in hundreds of
        // megabytes before it looks).
        EXPECT_LT(unruly.bytesSent(), c.maxBytes + UnrulyHttpServer::kConnectionBuffers) << c.name;
    }
}

TEST_F(LlmChatTest, AnAnswerJustWithinTheSizeLimitArrives)
{
    service.replyOnce(QStringLiteral("短"));
    LlmLimits limits;
    // The cap equals the size of the body, so an answer of exactly the permitted size must still
    // pass.
    limits.maxAnswerBytes = ChatStandIn::replyBody(QStringLiteral("短")).size();
    EXPECT_EQ(waitFor(chat(config(), limits)), QStringLiteral("短"));

    // A long answer within the standard cap comes whole through the bounded read.
    const QString longText = QString(1'300'000, QChar(u'字')) + QStringLiteral("完");
    // Each of the 1,300,000 characters takes three bytes in UTF-8, 3,900,000 in all. The assertion
    // keeps the test meaningful if the cap is lowered. The different last character shows whether
    // the end arrived.
    ASSERT_LT(ChatStandIn::replyBody(longText).size(), LlmLimits().maxAnswerBytes);
    service.replyOnce(longText);
    EXPECT_EQ(waitFor(chat(config())), longText);
}

}  // namespace
