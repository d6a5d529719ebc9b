#include "core/auth/auth_service.h"
#include "core/network/service_error.h"
#include "support/service_harness.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using MaybeText = std::optional<QString>;

class AuthServiceTest : public ::testing::Test
{
protected:
    AuthServiceTest() { aliceId = harness.service().seedAccount(QStringLiteral("alice"), QStringLiteral("secret1")); }

    // Signs in as alice so that the account calls carry her token.
    void signInAsAlice()
    {
        const AuthResult result = waitFor(auth.login(QStringLiteral("alice"), QStringLiteral("secret1")));
        ASSERT_TRUE(result.succeeded());
        waitFor(harness.tokens().save(result.token, encodeUser(result.user)));
    }

    ServiceHarness harness;
    AuthService auth{harness.client()};
    qint64 aliceId = 0;
};

TEST_F(AuthServiceTest, FailedChecksAnswerAtOnceAndSendNothing)
{
    const struct
    {
        std::function<QFuture<MaybeText>(AuthService &)> call;
        const char *text;
    } cases[] = {
        {[](AuthService &a) { return a.login("  ", "pw").then([](const AuthResult &r) { return r.error; }); },
         "请输入用户名"},
        {[](AuthService &a) { return a.login("alice", "").then([](const AuthResult &r) { return r.error; }); },
         "请输入密码"},
        {[](AuthService &a) {
             return a.registerAccount("", "123456").then([](const AuthResult &r) { return r.error; });
         },
         "请输入用户名"},
        {[](AuthService &a) {
             return a.registerAccount("bob", "12345").then([](const AuthResult &r) { return r.error; });
         },
         "密码至少 6 位"},
        {[](AuthService &a) {
             return a.registerAccount("bob", "密码五个字").then([](const AuthResult &r) { return r.error; });
         },
         "密码至少 6 位"},
        {[](AuthService &a) { return a.changePassword("", "1234567"); }, "请输入旧密码"},
        {[](AuthService &a) { return a.changePassword("old", "12345"); }, "新密码至少 6 位"},
        {[](AuthService &a) { return a.setPhone("23800000000"); }, "手机号格式不正确（1 开头 11 位数字）"},
        {[](AuthService &a) { return a.setPhone("1380000000"); }, "手机号格式不正确（1 开头 11 位数字）"},
        {[](AuthService &a) { return a.setPhone("138000000001"); }, "手机号格式不正确（1 开头 11 位数字）"},
        {[](AuthService &a) { return a.setPhone("1３８00000000"); }, "手机号格式不正确（1 开头 11 位数字）"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(waitFor(c.call(auth)), QString::fromUtf8(c.text)) << c.text;
    EXPECT_TRUE(harness.service().requests().isEmpty());
}

TEST_F(AuthServiceTest, SignInSendsTheTrimmedNameAndThePasswordAsTyped)
{
    harness.service().seedAccount(QStringLiteral("bob"), QStringLiteral(" pass "), QStringLiteral("13900000000"));

    const AuthResult result = waitFor(auth.login(QStringLiteral("  bob "), QStringLiteral(" pass ")));

    ASSERT_TRUE(result.succeeded()) << result.error->toStdString();
    EXPECT_FALSE(result.token.isEmpty());
    EXPECT_EQ(result.user.username, QStringLiteral("bob"));
    EXPECT_EQ(result.user.phone, QStringLiteral("13900000000"));
    const OrderedJson sent = harness.service().requestsTo(QStringLiteral("/api/auth/login")).first().json();
    EXPECT_EQ(sent, (OrderedJson{{"username", "bob"}, {"password", " pass "}}));
}

TEST_F(AuthServiceTest, AWrongPasswordShowsTheServiceMessageOrTheStatusText)
{
    // A single blank is a password like any other and is sent.
    const AuthResult wrong = waitFor(auth.login(QStringLiteral("alice"), QStringLiteral(" ")));
    EXPECT_EQ(wrong.error, QStringLiteral("用户名或密码错误"));
    EXPECT_EQ(harness.service().requestsTo(QStringLiteral("/api/auth/login")).size(), 1);

    harness.service().answerOnce(QStringLiteral("/api/auth/login"), 401, {{"ok", false}, {"error", "账号已停用"}});
    EXPECT_EQ(waitFor(auth.login(QStringLiteral("alice"), QStringLiteral("x"))).error, QStringLiteral("账号已停用"));
}

TEST_F(AuthServiceTest, RegistrationCreatesTheAccountAndRefusesATakenName)
{
    const AuthResult created = waitFor(auth.registerAccount(QStringLiteral("carol"), QStringLiteral("123456")));
    ASSERT_TRUE(created.succeeded());
    const auto stored = harness.service().account(QStringLiteral("carol"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(created.user.id, stored->id);
    EXPECT_EQ(stored->password, QStringLiteral("123456"));

    EXPECT_EQ(waitFor(auth.registerAccount(QStringLiteral("carol"), QStringLiteral("abcdef"))).error,
              QStringLiteral("用户名已存在"));
}

TEST_F(AuthServiceTest, SignInBodiesAreReadByTheEnvelopeRules)
{
    const struct
    {
        OrderedJson body;
        std::optional<AuthUser> user;  // none: the result is the error below
        const char *error;
    } cases[] = {
        {{{"ok", true}, {"token", "t"}}, AuthUser{0, "alice", std::nullopt}, ""},
        {{{"ok", true}, {"token", ""}, {"user", "not an object"}}, AuthUser{0, "alice", std::nullopt}, ""},
        {{{"ok", true}, {"token", "t"}, {"user", {{"id", 9}, {"username", "Alice"}}}},
         AuthUser{9, "Alice", std::nullopt},
         ""},
        {{{"ok", true}, {"token", 12345}}, std::nullopt, "服务端返回异常"},
        {{{"ok", "true"}, {"token", "t"}}, std::nullopt, "服务端返回异常"},
        {{{"ok", false}, {"error", "今日登录次数过多"}}, std::nullopt, "今日登录次数过多"},
        {{{"ok", true}, {"token", "t"}, {"user", {{"id", "9"}}}}, std::nullopt, "登录失败，请重试"},
        {OrderedJson::array(), std::nullopt, "服务端返回异常"},
    };
    for (const auto &c : cases) {
        harness.service().answerOnce(QStringLiteral("/api/auth/login"), 200, c.body);
        const AuthResult result = waitFor(auth.login(QStringLiteral(" alice "), QStringLiteral("pw")));
        if (c.user) {
            EXPECT_TRUE(result.succeeded()) << c.body.dump();
            EXPECT_EQ(result.user, *c.user) << c.body.dump();
        } else {
            EXPECT_EQ(result.error, QString::fromUtf8(c.error)) << c.body.dump();
        }
    }
    harness.service().answerOnce(QStringLiteral("/api/auth/register"), 200,
                                 {{"ok", true}, {"token", "t"}, {"user", {{"phone", 1}}}});
    EXPECT_EQ(waitFor(auth.registerAccount(QStringLiteral("dave"), QStringLiteral("123456"))).error,
              QStringLiteral("注册失败，请重试"));
}

TEST_F(AuthServiceTest, PasswordChangeReportsTheServiceAnswer)
{
    signInAsAlice();
    EXPECT_EQ(waitFor(auth.changePassword(QStringLiteral("wrong"), QStringLiteral("newpass"))),
              QStringLiteral("旧密码不正确"));
    harness.service().answerOnce(QStringLiteral("/api/auth/password"), 200, {{"ok", false}});
    EXPECT_EQ(waitFor(auth.changePassword(QStringLiteral("secret1"), QStringLiteral("newpass"))),
              QStringLiteral("修改密码失败，请重试"));
    harness.service().answerOnce(QStringLiteral("/api/auth/password"), 200, {{"ok", false}, {"error", "密码太简单"}});
    EXPECT_EQ(waitFor(auth.changePassword(QStringLiteral("secret1"), QStringLiteral("newpass"))),
              QStringLiteral("密码太简单"));

    EXPECT_EQ(waitFor(auth.changePassword(QStringLiteral("secret1"), QStringLiteral("newpass"))), MaybeText());
    EXPECT_EQ(harness.service().account(QStringLiteral("alice"))->password, QStringLiteral("newpass"));
}

TEST_F(AuthServiceTest, PhoneBindingSendsTheTrimmedNumber)
{
    signInAsAlice();
    EXPECT_EQ(waitFor(auth.setPhone(QStringLiteral(" 13800000000 "))), MaybeText());
    EXPECT_EQ(harness.service().account(QStringLiteral("alice"))->phone, QStringLiteral("13800000000"));
    harness.service().answerOnce(QStringLiteral("/api/auth/phone"), 200, {{"ok", 1}});
    EXPECT_EQ(waitFor(auth.setPhone(QStringLiteral("13800000001"))), QStringLiteral("绑定失败，请重试"));
}

TEST_F(AuthServiceTest, AccountDeletionReachesTheServiceAndItsFailuresAreTexts)
{
    signInAsAlice();
    harness.service().answerOnce(QStringLiteral("/api/account/delete"), {500, "oops", "text/plain"});
    EXPECT_EQ(waitFor(auth.deleteAccount()), QStringLiteral("服务器开小差了（500），请稍后重试"));
    harness.service().answerOnce(QStringLiteral("/api/account/delete"), 200, {{"ok", false}});
    EXPECT_EQ(waitFor(auth.deleteAccount()), QStringLiteral("注销失败，请重试"));
    EXPECT_TRUE(harness.service().account(QStringLiteral("alice")).has_value());

    EXPECT_EQ(waitFor(auth.deleteAccount()), MaybeText());
    EXPECT_FALSE(harness.service().account(QStringLiteral("alice")).has_value());
    EXPECT_TRUE(harness.service().requestsTo(QStringLiteral("/api/account/delete")).last().body.isEmpty());
}

TEST_F(AuthServiceTest, WithoutAServiceOriginAccountCallsExplainWhy)
{
    ServiceConfig none = harness.config();
    none.apiOrigin.clear();
    harness.restart(none);
    AuthService offline(harness.client());
    EXPECT_EQ(waitFor(offline.login(QStringLiteral("alice"), QStringLiteral("secret1"))).error, notConfiguredMessage());
    EXPECT_EQ(waitFor(offline.deleteAccount()), notConfiguredMessage());
}

}  // namespace
