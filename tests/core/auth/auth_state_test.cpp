#include "core/auth/auth_state.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

TEST(AuthState, SubtitleJoinsOrganisationRoleAndKind)
{
    AuthState guest;
    guest.loggedIn = guest.guest = true;
    EXPECT_EQ(guest.subtitle(), QStringLiteral("游客"));

    AuthState account;
    account.loggedIn = true;
    account.org = QStringLiteral(" 办公室 ");
    account.role = QStringLiteral("科员");
    EXPECT_EQ(account.subtitle(), QStringLiteral("办公室 · 科员 · 负责人"));

    account.org = QStringLiteral("   ");
    EXPECT_EQ(account.subtitle(), QStringLiteral("科员 · 负责人"));
}

TEST(AuthState, CopyWithReplacesOnlyTheGivenFields)
{
    AuthState state;
    state.loggedIn = true;
    state.name = QStringLiteral("alice");
    state.org = QStringLiteral("办公室");
    state.userId = 7;
    state.token = QStringLiteral("t");

    AuthStateEdit edit;
    edit.phone = QStringLiteral("13800000000");
    edit.name = QStringLiteral("小王");
    const AuthState next = state.copyWith(edit);

    EXPECT_EQ(next.name, QStringLiteral("小王"));
    EXPECT_EQ(next.phone, QStringLiteral("13800000000"));
    EXPECT_EQ(next.org, QStringLiteral("办公室"));
    EXPECT_EQ(next.userId, 7);
    EXPECT_EQ(next.token, QStringLiteral("t"));
    EXPECT_TRUE(next.loggedIn);
}
