#include "core/network/llm_config.h"
#include "core/network/llm_protocol.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

OrderedJson parsed(const char *text)
{
    return OrderedJson::parse(text);
}

TEST(LlmEndpointTest, EveryFormOfABaseLeadsToTheChatCompletionPath)
{
    struct Case
    {
        const char *base;
        const char *endpoint;
    };
    const Case cases[] = {
        {"https://api.example.com/v1/", "https://api.example.com/v1/chat/completions"},
        {"  https://api.example.com/v1  ", "https://api.example.com/v1/chat/completions"},
        {"https://api.example.com/v1/chat/completions/", "https://api.example.com/v1/chat/completions"},
        {"https://api.example.com", "https://api.example.com/v1/chat/completions"},
        {"http://127.0.0.1:11434//", "http://127.0.0.1:11434/v1/chat/completions"},
        {"https://open.example.cn/api/paas/v4", "https://open.example.cn/api/paas/v4/v1/chat/completions"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolveLlmEndpoint(QString::fromUtf8(c.base)), QString::fromUtf8(c.endpoint)) << c.base;
}

TEST(LlmEndpointTest, ABaseWithoutALowerCaseWebSchemeIsUnusable)
{
    for (const char *base : {"", "   ", "HTTPS://api.example.com", "api.example.com/v1", "ftp://example.com"})
        EXPECT_EQ(resolveLlmEndpoint(QString::fromUtf8(base)), std::nullopt) << base;
}

TEST(LlmChatBodyTest, TheBodyCarriesTheTrimmedModelBothMessagesAndNoStreamingInThisOrder)
{
    const OrderedJson body =
        buildLlmChatBody(QStringLiteral("  qwen-plus "), QStringLiteral("你是助手"), QStringLiteral("正文"));
    EXPECT_EQ(body.dump(), R"({"model":"qwen-plus","messages":[{"role":"system","content":"你是助手"},)"
                           R"({"role":"user","content":"正文"}],"temperature":0.3,"stream":false})");
}

TEST(LlmReplyTest, TheFirstChoiceGivesTheTrimmedReply)
{
    struct Case
    {
        const char *response;
        std::optional<QString> reply;
    };
    const Case cases[] = {
        {R"({"choices":[{"message":{"content":"  润色后  "}},{"message":{"content":"second"}}]})",
         QStringLiteral("润色后")},
        {R"({"choices":[{"message":{"content":""},"text":" old form "}]})", QStringLiteral("old form")},
        {R"({"choices":[{"message":"not an object","text":"plain"}]})", QStringLiteral("plain")},
        {R"({"choices":[]})", std::nullopt},
        {R"({"choices":["text"]})", std::nullopt},
        {R"({"choices":[{"message":{"content":"   "}}]})", std::nullopt},
        {R"({"choices":{"message":{"content":"x"}}})", std::nullopt},
        {R"({"error":"nothing"})", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseLlmChatReply(parsed(c.response)), c.reply) << c.response;
}

TEST(LlmFailureTextTest, EachStatusAndErrorBodyGetsItsOwnText)
{
    struct Case
    {
        int status;
        const char *body;
        const char *text;
    };
    const Case cases[] = {
        {401, R"({"error":{"message":"bad key"}})", "API Key 无效或无权限（401/403）"},
        {403, "", "API Key 无效或无权限（401/403）"},
        {404, R"({"error":{"message":"model not found"}})",
         "接口不存在（404）：请检查 API 地址是否为 OpenAI 兼容格式、模型名是否正确"},
        {429, R"({"error":"slow down"})", "请求太频繁或额度不足（429）"},
        {500, R"({"error":{"message":"  quota  "}})", "模型服务报错：quota"},
        {502, "<html><body>Bad Gateway</body></html>", "模型服务异常（502），请稍后重试"},
        {400, R"({"error":"bad model"})", "模型服务报错：bad model"},
        {400, R"({"error":{"code":"x"}})", "模型服务返回错误（400）"},
        {422, R"({"error":"   "})", "模型服务返回错误（422）"},
        {0, "", "模型服务返回错误（0）"},
        {503, R"("just a string")", "模型服务异常（503），请稍后重试"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(llmFailureText(ServiceFailure::badResponse, c.status, QByteArray(c.body)), QString::fromUtf8(c.text))
            << c.status << " " << c.body;
    }
}

TEST(LlmFailureTextTest, ALongServiceErrorIsCutToAReadableLengthWithoutSplittingACharacter)
{
    const auto errorBody = [](const QString &message) {
        return QByteArray::fromStdString(OrderedJson{{"error", {{"message", message.toStdString()}}}}.dump());
    };
    const QString exact(kMaxLlmServerErrorText, QLatin1Char('e'));
    EXPECT_EQ(llmServerErrorText(errorBody(exact)), exact);

    const QString stackTrace = QStringLiteral("Traceback: ") + QString(50'000, QLatin1Char('x'));
    const QString shown = llmFailureText(ServiceFailure::badResponse, 500, errorBody(stackTrace));
    EXPECT_EQ(shown, QStringLiteral("模型服务报错：") + stackTrace.left(kMaxLlmServerErrorText) + QChar(u'…'));

    // A cut that would fall between the halves of a surrogate pair keeps the pair out whole.
    QString faces = QStringLiteral("a");
    for (int i = 0; i < kMaxLlmServerErrorText; ++i)
        faces += QString::fromUcs4(U"\U0001F600", 1);
    const std::optional<QString> cut = llmServerErrorText(errorBody(faces));
    ASSERT_TRUE(cut);
    EXPECT_EQ(*cut, faces.left(kMaxLlmServerErrorText - 1) + QChar(u'…'));
    EXPECT_FALSE(cut->at(cut->size() - 2).isHighSurrogate());
}

TEST(LlmFailureTextTest, TransportFailuresGetTheirTexts)
{
    struct Case
    {
        ServiceFailure kind;
        const char *body;
        const char *text;
    };
    const Case cases[] = {
        {ServiceFailure::connectionTimeout, "", "模型服务响应超时，请重试或换更快的模型"},
        {ServiceFailure::sendTimeout, "", "模型服务响应超时，请重试或换更快的模型"},
        {ServiceFailure::receiveTimeout, "", "模型服务响应超时，请重试或换更快的模型"},
        {ServiceFailure::badCertificate, "", "模型服务安全证书校验失败"},
        {ServiceFailure::cancelled, "", "润色请求已取消"},
        {ServiceFailure::connectionError, "", "连不上模型服务，请检查 API 地址与网络"},
        {ServiceFailure::unknown, R"({"error":"broken pipe"})", "模型服务报错：broken pipe"},
        {ServiceFailure::unknown, "", "网络异常，请检查网络后重试"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(llmFailureText(c.kind, 0, QByteArray(c.body)), QString::fromUtf8(c.text)) << c.text;
}

TEST(LlmConfigTest, JsonFormKeepsItsOrderAndReadsMissingOrOddMembersAsEmpty)
{
    const LlmConfig config(QStringLiteral("https://api.example.com"), QStringLiteral("sk-1"), QStringLiteral("m"));
    EXPECT_EQ(config.toJsonMap().dump(), R"({"base":"https://api.example.com","key":"sk-1","model":"m"})");
    EXPECT_EQ(LlmConfig::fromJsonMap(config.toJsonMap()), config);

    const LlmConfig onlyBase = LlmConfig::fromJsonMap(parsed(R"({"base":"https://x","key":5,"model":null})"));
    EXPECT_EQ(onlyBase, LlmConfig(QStringLiteral("https://x"), QString(), QString()));
    EXPECT_FALSE(onlyBase.isReady());
    EXPECT_EQ(LlmConfig::fromJsonMap(parsed("[1,2]")), LlmConfig());
}

TEST(LlmConfigTest, ReadyNeedsABaseAndAModelButNoKey)
{
    EXPECT_TRUE(LlmConfig(QStringLiteral("https://x"), QString(), QStringLiteral("m")).isReady());
    EXPECT_FALSE(LlmConfig(QStringLiteral("https://x"), QStringLiteral("k"), QStringLiteral("  ")).isReady());
    EXPECT_FALSE(LlmConfig(QStringLiteral(" "), QStringLiteral("k"), QStringLiteral("m")).isReady());
}

TEST(LlmConfigTest, EqualTextsMakeEqualConfigurationsThatHashAlike)
{
    const LlmConfig a(QStringLiteral("https://x"), QStringLiteral("k"), QStringLiteral("m"));
    const LlmConfig b(QStringLiteral("https://x"), QStringLiteral("k"), QStringLiteral("m"));
    const LlmConfig swapped(QStringLiteral("https://x"), QStringLiteral("m"), QStringLiteral("k"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, swapped);
}

}  // namespace
