#include "pages/account/login_page_state.h"
#include "support/utf8_text.h"

#include "providers/container_fixture.h"
#include "support/stand_in_service.h"

#include <QSignalSpy>

namespace {

// The sign-in form over a container that talks to the stand-in service on loopback.
class LoginPageStateTest : public ContainerTest
{
protected:
    // The order matters: the service runs before its origin is read into the container's
    // configuration, and the credentials are loaded before the state sees the container. If the
    // service does not start, the fatal assertion ends the set-up and the test body is not run.
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        service.seedAccount(QStringLiteral("clerk"), QStringLiteral("secret-1"));
        makeContainer([this](ProviderServices &s) { s.service->apiOrigin = service.origin(); });
        waitFor(container->account().loadCredentials());
        state.setContainer(container.get());
    }

    AuthController *auth() { return container->account().authStateProvider(); }

    // Waits for either end of a submit. A successful one leaves busy() true, so waiting for
    // idleness alone would run into the timeout. The spy is dereferenced whenever the state is
    // busy, so a test must create it before calling this.
    bool settled()
    {
        return spinUntil([&] { return !state.busy() || replaced->count() > 0; });
    }

    StandInService service;
    LoginPageState state;
    // Null until a test creates it: a spy needs its sender at construction, and the navigator
    // exists only once SetUp has made the container.
    std::unique_ptr<QSignalSpy> replaced;
};

}  // namespace

TEST_F(LoginPageStateTest, SigningInSendsTheTrimmedNameAndTheUntrimmedPasswordThenOpensTheGate)
{
    replaced = std::make_unique<QSignalSpy>(container->shell().navigator(), &AppNavigator::replaceAllRequested);
    state.setUserName(QStringLiteral("  clerk "));
    state.setPassword(QStringLiteral(" secret-1"));
    state.submit();
    ASSERT_TRUE(settled());
    // The blank belongs to the password: the service refuses it, and the page says so.
    EXPECT_EQ(replaced->count(), 0);
    EXPECT_EQ(state.error(), u8("用户名或密码错误"));
    EXPECT_FALSE(state.busy());
    // Trimming applies to what is sent; the text in the field keeps its blanks.
    EXPECT_EQ(state.userName(), QStringLiteral("  clerk "));

    state.setPassword(QStringLiteral("secret-1"));
    state.submit();
    ASSERT_TRUE(settled());
    ASSERT_EQ(replaced->count(), 1);
    EXPECT_EQ(replaced->at(0).at(0).toUrl().fileName(), QStringLiteral("AuthGate.qml"));
    EXPECT_TRUE(auth()->state().isAccount());
    EXPECT_EQ(auth()->name(), QStringLiteral("clerk"));
    // The page goes away busy.
    EXPECT_TRUE(state.busy());
    const QList<StandInService::Request> sent = service.requestsTo(QStringLiteral("/api/auth/login"));
    // The refused attempt counts too: one request for each submit. This is fatal on failure
    // because last() below needs a list that is not empty.
    ASSERT_EQ(sent.size(), 2);
    // The quotes are part of the match, so a name sent as "  clerk " would not pass.
    EXPECT_TRUE(sent.last().body.contains("\"clerk\""));
}

TEST_F(LoginPageStateTest, RegistrationChecksComeFromThePageFirstAndSendNothing)
{
    // The names show both edges of the rule: 13800138000 has 11 digits and starts with 1,
    // 138001380001 has 12 digits, and 23800138000 starts with 2. The second row breaks two rules
    // at once ("a" against "b") and expects the name's message, so the name is checked before the
    // passwords. The " secret-1" row shows that blanks count when the passwords are compared.
    const struct
    {
        const char *name;
        const char *password;
        const char *confirm;
        const char *message;  // nullptr: the page lets it through
    } cases[] = {
        {" 13800138000 ", "secret-1", "secret-1", "用户名不能是 1 开头的 11 位纯数字（与手机号冲突），请换一个"},
        {"13800138000", "a", "b", "用户名不能是 1 开头的 11 位纯数字（与手机号冲突），请换一个"},
        {"138001380001", "secret-1", "secret-1", nullptr},
        {"23800138000", "secret-1", "secret-1", nullptr},
        {"newbie", " secret-1", "secret-1", "两次输入的密码不一致"},
        {"newbie", "", "", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The static check gets a name that is already trimmed; blanks around it are the caller's
        // business.
        const std::optional<QString> refusal =
            LoginPageState::pageRefusal(true, u8(c.name).trimmed(), u8(c.password), u8(c.confirm));
        if (c.message)
            EXPECT_EQ(refusal, u8(c.message));
        else
            EXPECT_EQ(refusal, std::nullopt);
        // Sign-in mode refuses nothing of its own.
        EXPECT_EQ(LoginPageState::pageRefusal(false, u8(c.name).trimmed(), u8(c.password), u8(c.confirm)),
                  std::nullopt);
    }

    state.setMode(true);
    state.setUserName(QStringLiteral("13800138000"));
    // A refusal by the page is complete when submit() returns, so the lines below read the message
    // without spinning.
    state.submit();
    EXPECT_EQ(state.error(), LoginPageState::kPhoneLikeName);
    EXPECT_FALSE(state.busy());
    EXPECT_TRUE(service.requests().isEmpty());

    // Both passwords empty pass the page; the service side answers with its own check.
    state.setUserName(QStringLiteral("newbie"));
    state.submit();
    // Waits on busy() directly, as settled() would dereference the spy that this test leaves null.
    ASSERT_TRUE(spinUntil([&] { return !state.busy(); }));
    EXPECT_EQ(state.error(), u8("密码至少 6 位"));
}

TEST_F(LoginPageStateTest, SwitchingTheModeKeepsTheTextsAndClearsTheMessage)
{
    state.setMode(true);
    state.setUserName(QStringLiteral("newbie"));
    state.setPassword(QStringLiteral("secret-1"));
    state.setConfirm(QStringLiteral("secret-2"));
    // Differing passwords give the page a message of its own, which the change of mode then has to
    // clear.
    state.submit();
    EXPECT_EQ(state.error(), LoginPageState::kPasswordsDiffer);

    state.setMode(false);
    EXPECT_TRUE(state.error().isEmpty());
    state.setMode(true);
    EXPECT_EQ(state.userName(), QStringLiteral("newbie"));
    EXPECT_EQ(state.password(), QStringLiteral("secret-1"));
    EXPECT_EQ(state.confirm(), QStringLiteral("secret-2"));
}

TEST_F(LoginPageStateTest, ANewAccountIsRegisteredAndSignedIn)
{
    replaced = std::make_unique<QSignalSpy>(container->shell().navigator(), &AppNavigator::replaceAllRequested);
    state.setMode(true);
    state.setUserName(QStringLiteral(" newbie "));
    state.setPassword(QStringLiteral("secret-9"));
    state.setConfirm(QStringLiteral("secret-9"));
    state.submit();
    ASSERT_TRUE(settled());
    EXPECT_EQ(replaced->count(), 1);
    // The account is looked up without the blanks typed around the name.
    EXPECT_TRUE(service.account(QStringLiteral("newbie")).has_value());
    EXPECT_EQ(auth()->name(), QStringLiteral("newbie"));
}

TEST_F(LoginPageStateTest, TheGuestEntrySignsInAsGuestAndReplacesTheStackWithTheGate)
{
    QSignalSpy replacedNow(container->shell().navigator(), &AppNavigator::replaceAllRequested);
    state.enterGuest();
    ASSERT_TRUE(spinUntil([&] { return replacedNow.count() == 1; }));
    EXPECT_TRUE(auth()->guest());
    EXPECT_EQ(auth()->name(), u8("游客"));
    EXPECT_EQ(replacedNow.at(0).at(0).toUrl().fileName(), QStringLiteral("AuthGate.qml"));
}

TEST_F(LoginPageStateTest, AForcedSignOutLeavesTheNoticeAndTheNameButAPlainOneDoesNot)
{
    EXPECT_EQ(waitFor(auth()->login(QStringLiteral("clerk"), QStringLiteral("secret-1"))), std::nullopt);
    waitFor(auth()->logout());
    LoginPageState plain;
    plain.setContainer(container.get());
    plain.showExpiredNotice();
    EXPECT_TRUE(plain.error().isEmpty());
    EXPECT_TRUE(plain.userName().isEmpty());

    EXPECT_EQ(waitFor(auth()->login(QStringLiteral("clerk"), QStringLiteral("secret-1"))), std::nullopt);
    // The service stops taking the token: the next account call gets a 401.
    service.revokeTokens(QStringLiteral("clerk"));
    // The result is ignored: the call is made only to run into the refusal that marks the session
    // as expired.
    waitFor(auth()->changePassword(QStringLiteral("secret-1"), QStringLiteral("secret-2")));
    ASSERT_TRUE(spinUntil([&] { return auth()->expired(); }));

    LoginPageState after;
    after.setContainer(container.get());
    after.showExpiredNotice();
    EXPECT_EQ(after.error(), u8("登录已过期，请重新登录"));
    EXPECT_EQ(after.userName(), QStringLiteral("clerk"));
}

TEST(LoginPageLayout, TheWideLayoutStartsAt1000By560AndItsRoomyFormAt760)
{
    // One pixel short in width is enough for the narrow layout, however tall the window is; the
    // next line does the same for the height.
    EXPECT_EQ(LoginPageState::densityFor(999, 900), LoginPageState::Narrow);
    EXPECT_EQ(LoginPageState::densityFor(1000, 559), LoginPageState::Narrow);
    EXPECT_EQ(LoginPageState::densityFor(1000, 560), LoginPageState::WideCompact);
    EXPECT_EQ(LoginPageState::densityFor(1000, 759), LoginPageState::WideCompact);
    EXPECT_EQ(LoginPageState::densityFor(1000, 760), LoginPageState::Wide);
    // The size depends on the density as well as the length, since 400 gives 248 or 232. It does
    // not grow in proportion: 248 scaled from 400 to 1000 would be 620, not 330, and 232 scaled
    // down to 100 would be 58, not 140.
    EXPECT_DOUBLE_EQ(LoginPageState::watermarkSize(LoginPageState::Wide, 1000), 330);
    EXPECT_DOUBLE_EQ(LoginPageState::watermarkSize(LoginPageState::Wide, 400), 248);
    EXPECT_DOUBLE_EQ(LoginPageState::watermarkSize(LoginPageState::WideCompact, 400), 232);
    EXPECT_DOUBLE_EQ(LoginPageState::watermarkSize(LoginPageState::WideCompact, 100), 140);
}
