// Paths kept as the system holds them: a name that is not UTF-8 keeps its bytes through the
// program's texts, and reads in a form that can be shown.
#include "core/platform/native_path.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

TEST(NativePath, TheSystemsBytesComeBackAsTheyWereAndReadAsAShowableName)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool raw;
        std::optional<QString> readable;  // none: any form that can be shown
    } cases[] = {
        {"utf-8", QByteArray("/tmp/报告.txt"), false, QStringLiteral("/tmp/报告.txt")},
        // A character past the first plane: its pair of surrogates is no raw byte.
        {"past the first plane", QByteArray("/tmp/\xF0\x90\x82\x80.txt"), false,
         QString::fromUtf8("/tmp/\xF0\x90\x82\x80.txt")},
        {"latin-1", QByteArray("/tmp/caf\xe9.txt"), true, QStringLiteral("/tmp/café.txt")},
        {"gbk", QByteArray("/tmp/\xb1\xa8\xb8\xe6.txt"), true, QStringLiteral("/tmp/报告.txt")},
        // UTF-8 cut short, an overlong form and a surrogate's own bytes are no UTF-8 either.
        {"cut short", QByteArray("a\xe6\x8a"), true, std::nullopt},
        {"overlong", QByteArray("\xc0\xaf"), true, std::nullopt},
        {"encoded surrogate", QByteArray("\xed\xb2\x80"), true, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = NativePath::fromBytes(c.bytes);
        EXPECT_EQ(NativePath::toBytes(text), c.bytes);
        EXPECT_EQ(NativePath::hasRawBytes(text), c.raw);
        const QString readable = NativePath::readableName(text);
        EXPECT_FALSE(NativePath::hasRawBytes(readable));
        if (c.readable) {
            EXPECT_EQ(readable, *c.readable);
        }
    }
}

TEST(NativePath, ALocalAddressKeepsTheBytesOfItsPath)
{
    EXPECT_EQ(NativePath::toBytes(NativePath::fromLocalUrl(QUrl::fromEncoded("file:///tmp/caf%E9.txt"))),
              QByteArray("/tmp/caf\xe9.txt"));
    EXPECT_EQ(NativePath::fromLocalUrl(QUrl::fromEncoded("file:///tmp/%E6%8A%A5%E5%91%8A.txt")),
              QStringLiteral("/tmp/报告.txt"));
    EXPECT_EQ(NativePath::fromLocalUrl(QUrl(QStringLiteral("https://example.com/a.txt"))), QString());
}
