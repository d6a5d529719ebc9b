#include "core/auth/seed_row_ids.h"

#include <gtest/gtest.h>

TEST(SeedRowIds, NumbersBecomeWholeIdsAndOtherEntriesAreSkipped)
{
    const std::optional<SeedRowIds> ids =
        SeedRowIds::fromJson(QStringLiteral(R"({"tasks":[3,4.0,"5",null],"logs":"none","modules":[7]})"));
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->tasks, (QSet<qint64>{3, 4}));
    EXPECT_TRUE(ids->logs.isEmpty());
    EXPECT_EQ(ids->modules, QSet<qint64>{7});
}

TEST(SeedRowIds, ATextThatIsNoJsonObjectIsNoMarker)
{
    for (const char *text : {"[1,2]", "", "{", "3"})
        EXPECT_FALSE(SeedRowIds::fromJson(QString::fromLatin1(text))) << text;
    EXPECT_EQ(SeedRowIds::fromJson(QStringLiteral("{}")), SeedRowIds{});
}
