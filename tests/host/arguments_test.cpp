#include "arguments.h"

#include <gtest/gtest.h>

TEST(CollectArguments, DropsTheProgramPathAndKeepsTheOrder)
{
    EXPECT_TRUE(collectArguments({QStringLiteral("/opt/Ombrel")}).empty());
    EXPECT_TRUE(collectArguments({}).empty());
    const auto args =
        collectArguments({QStringLiteral("Ombrel"), QStringLiteral("--x"), QStringLiteral("公文.docx"), QString()});
    EXPECT_EQ(args, (std::vector<std::string>{"--x", "公文.docx", ""}));
}

TEST(ToUtf8, ConvertsValidTextAndRejectsUnpairedSurrogates)
{
    EXPECT_EQ(toUtf8(u"abc"), "abc");
    EXPECT_EQ(toUtf8(u"文件柜"), "\xE6\x96\x87\xE4\xBB\xB6\xE6\x9F\x9C");
    EXPECT_EQ(toUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    const char16_t loneHigh[] = {u'a', 0xD83D, u'b', 0};
    const char16_t loneLow[] = {0xDE00, 0};
    const char16_t trailingHigh[] = {u'a', 0xD83D, 0};
    EXPECT_EQ(toUtf8(loneHigh), "");
    EXPECT_EQ(toUtf8(loneLow), "");
    EXPECT_EQ(toUtf8(trailingHigh), "");
    EXPECT_EQ(toUtf8(u""), "");
}

TEST(ToUtf8, CutsTextAfter32767Units)
{
    const QString longText(40000, QLatin1Char('x'));
    EXPECT_EQ(toUtf8(longText).size(), 32767u);
}
