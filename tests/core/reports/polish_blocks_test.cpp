/*
 * Checks how report blocks travel as plain text: each is encoded as a marker line with its kind
 * followed by its text, and the reply is decoded against the list of kinds that was sent. Decoding
 * either gives blocks of the same number and order or throws PolishFormatError, which refusalOf
 * turns into a value to compare. The indent helpers are tested separately.
 */
#include "core/reports/polish_blocks.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// The kinds of the request that the replies below are supposed to answer, in order.
const QStringList kSent{QStringLiteral("h1"), QStringLiteral("body"), QStringLiteral("h1"), QStringLiteral("body")};

// The message of the format error the reply gives, or nothing when it decodes.
std::optional<QString> refusalOf(const QString &reply, const QStringList &kinds = kSent)
{
    // Only the format error is caught; an exception of another type escapes and fails the test.
    try {
        decodePolishedGovBlocks(reply, kinds);
    } catch (const PolishFormatError &error) {
        return error.message();
    }
    return std::nullopt;
}

TEST(PolishBlocksTest, EachBlockIsSentAsAMarkerLineAndItsTrimmedText)
{
    const QList<PolishBlock> blocks{{QStringLiteral("h1"), QStringLiteral("一、本周工作概述")},
                                    {QStringLiteral("body"), QStringLiteral("  完成了汛期检查。\n落实了整改。 \n")}};
    EXPECT_EQ(encodeGovBlocksForPolish(blocks),
              QStringLiteral("<<<BLOCK h1>>>\n一、本周工作概述\n<<<BLOCK body>>>\n完成了汛期检查。\n落实了整改。"));
    EXPECT_EQ(encodeGovBlocksForPolish({}), QString());
}

TEST(PolishBlocksTest, AnAnswerDecodesToTheMarkedBlocksOnly)
{
    // Collects what the decoder puts up with: an introduction before the first marker, spaces or
    // an ideographic space around a marker, and CRLF line ends. Blank lines inside a block stay,
    // those at its end go.
    const QString reply = QStringLiteral("好的，以下是润色结果：\n"
                                         "<<<BLOCK h1>>>\n一、本周工作\n"
                                         "  <<<BLOCK  body   >>>  \r\n第一段。\n\n第二段。\n\n\n"
                                         "\u3000<<<BLOCK h1>>>\n二、下周计划\n"
                                         "<<<BLOCK body>>>\n计划内容\r\n");
    const QList<PolishBlock> blocks = decodePolishedGovBlocks(reply, kSent);
    EXPECT_EQ(blocks, (QList<PolishBlock>{{QStringLiteral("h1"), QStringLiteral("一、本周工作")},
                                          {QStringLiteral("body"), QStringLiteral("第一段。\n\n第二段。")},
                                          {QStringLiteral("h1"), QStringLiteral("二、下周计划")},
                                          {QStringLiteral("body"), QStringLiteral("计划内容")}}));
}

TEST(PolishBlocksTest, AnAnswerThatChangedTheStructureIsRefused)
{
    EXPECT_EQ(refusalOf(QStringLiteral("这是润色后的全文，没有标记。")),
              QStringLiteral("模型未按结构返回（缺少块标记）"));
    // The count is compared before the order. The next reply has the right four blocks in number,
    // but its first is a body where a heading was sent.
    EXPECT_EQ(refusalOf(QStringLiteral("<<<BLOCK h1>>>\n一\n<<<BLOCK body>>>\n合并的段落\n<<<BLOCK h1>>>\n二")),
              QStringLiteral("模型改变了段落结构（3 段 ≠ 原 4 段）"));
    EXPECT_EQ(
        refusalOf(QStringLiteral("<<<BLOCK body>>>\n一\n<<<BLOCK body>>>\na\n<<<BLOCK h1>>>\n二\n<<<BLOCK body>>>\nb")),
        QStringLiteral("模型改变了段落结构（块顺序错乱）"));
    // A marker with something else on its line is text, not a marker.
    EXPECT_EQ(refusalOf(QStringLiteral("<<<BLOCK h1>>> 一"), {QStringLiteral("h1")}),
              QStringLiteral("模型未按结构返回（缺少块标记）"));
}

TEST(PolishBlocksTest, BodyIndentationIsTakenOffAndPutBackAsExactlyTwoIdeographicSpaces)
{
    struct Case
    {
        const char *text;
        const char *stripped;
        const char *indented;
    };
    // Whatever blank space leads the text, the result has exactly two ideographic spaces. Text
    // that is blank throughout becomes empty and gets no indent.
    const Case cases[] = {
        {"\u3000\u3000正文", "正文", "\u3000\u3000正文"},
        {"\u3000\u3000\u3000\u3000正文 ", "正文", "\u3000\u3000正文"},
        {" 正文\n", "正文", "\u3000\u3000正文"},
        {"\u3000 \n", "", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(stripBodyIndent(QString::fromUtf8(c.text)), QString::fromUtf8(c.stripped)) << c.text;
        EXPECT_EQ(ensureBodyIndent(QString::fromUtf8(c.text)), QString::fromUtf8(c.indented)) << c.text;
    }
}

}  // namespace
