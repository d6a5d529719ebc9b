#include "core/utils/shared_texts.h"

#include <gtest/gtest.h>

namespace {

// A string of its own (not the storage of a literal).
QString made(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

TEST(SharedTextsTest, equalTextsComeBackAsTheFirstCopyUntilTheTableIsFull)
{
    SharedTexts texts(2);
    const QString first = texts.share(made("办公室"));
    const QString again = texts.share(made("办公室"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again.constData(), first.constData());
    const QString other = texts.share(made(" · 会议"));
    EXPECT_EQ(texts.size(), 2);

    // A third text starts the table afresh: it holds that one only, and what was handed out
    // before keeps its text.
    const QString third = texts.share(made("财务科"));
    EXPECT_EQ(texts.size(), 1);
    const QString later = texts.share(made("办公室"));
    EXPECT_EQ(later, first);
    EXPECT_NE(later.constData(), first.constData());
    EXPECT_EQ(other, made(" · 会议"));
    EXPECT_EQ(third, made("财务科"));

    // Empty texts are given back as they are and not kept.
    EXPECT_TRUE(texts.share(QString()).isNull());
    EXPECT_EQ(texts.size(), 2);
}
