#include "pages/shell/login_page_state.h"

#include "providers/container_fixture.h"

#include <QSignalSpy>

namespace {

class LoginPageStateTest : public ContainerTest
{
protected:
    void SetUp() override
    {
        waitFor(container.loadCredentials());
        state.setContainer(&container);
    }

    LoginPageState state;
};

}  // namespace

TEST_F(LoginPageStateTest, TheGuestEntrySignsInAsGuestAndReplacesTheStackWithTheGate)
{
    QSignalSpy replaced(container.navigator(), &AppNavigator::replaceAllRequested);
    state.enterAsGuest();
    ASSERT_TRUE(spinUntil([&] { return replaced.count() == 1; }));
    EXPECT_TRUE(container.authStateProvider()->guest());
    EXPECT_EQ(replaced.at(0).at(0).toUrl().fileName(), QStringLiteral("AuthGate.qml"));
}

TEST_F(LoginPageStateTest, ARefusedSignInShowsTheMessageAndLetsTheUserTryAgain)
{
    QSignalSpy replaced(container.navigator(), &AppNavigator::replaceAllRequested);
    state.signIn(QStringLiteral("  clerk "), QStringLiteral("secret"));
    ASSERT_TRUE(spinUntil([&] { return !state.busy(); }));
    EXPECT_FALSE(state.error().isEmpty());
    EXPECT_EQ(replaced.count(), 0);
    EXPECT_FALSE(container.authStateProvider()->loggedIn());
}
