#include "core/auth/auth_user.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

TEST(AuthUser, ReadingFollowsTheFieldRules)
{
    const struct
    {
        const char *json;
        std::optional<AuthUser> user;
    } cases[] = {
        {R"({"id":7,"username":"alice","phone":"13800000000"})", AuthUser{7, "alice", QString("13800000000")}},
        {R"({"id":7.9,"username":"alice"})", AuthUser{7, "alice", std::nullopt}},
        {R"({"id":null,"username":null,"phone":null})", AuthUser{0, "", std::nullopt}},
        {R"({})", AuthUser{0, "", std::nullopt}},
        {R"({"id":3,"username":12})", AuthUser{3, "12", std::nullopt}},
        {R"({"id":"7","username":"alice"})", std::nullopt},
        {R"({"id":7,"phone":13800000000})", std::nullopt},
        {R"([1,2])", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AuthUser::fromJson(OrderedJson::parse(c.json)), c.user) << c.json;
}

TEST(AuthUser, ThePhoneIsWrittenOnlyWhenKnownAndReadsBack)
{
    const AuthUser without{5, QStringLiteral("王"), std::nullopt};
    EXPECT_EQ(encodeUser(without), QStringLiteral(R"({"id":5,"username":"王"})"));
    const AuthUser with{5, QStringLiteral("王"), QStringLiteral("13800000000")};
    EXPECT_EQ(decodeUser(encodeUser(with)), with);

    EXPECT_FALSE(decodeUser(std::nullopt).has_value());
    EXPECT_FALSE(decodeUser(QStringLiteral("")).has_value());
    EXPECT_FALSE(decodeUser(QStringLiteral("{\"id\":")).has_value());
}
