/*
 * Checks how document templates are written as JSON text and read back. The encoder is compared
 * with a golden file and paired with the decoder for round trips, and a table of damaged texts
 * shows what the decoder drops. Decoding takes a clock because an entry without an id receives a
 * new one built from the time; a FixedClock makes the time part of that id predictable.
 */
#include "core/logic/doc_templates.h"
#include "support/golden.h"
#include "support/qt_printers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// 2026-03-12 10:00:00 +08:00 in epoch milliseconds.
constexpr qint64 kNowMillis = 1'773'280'800'000;

DocTemplate tpl(const char *id, const char *name, const char *cat, const char *body)
{
    return DocTemplate{QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(cat), QString::fromUtf8(body)};
}

// Expects "dt", the milliseconds of kNowMillis in base 36, then four or five more base-36
// characters whose values are left open. It therefore fits only ids made with a clock set to
// kNowMillis.
bool isFreshId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^dt%1[0-9a-z]{4,5}$").arg(QString::number(kNowMillis, 36)));
    return pattern.match(id).hasMatch();
}

}  // namespace

// GoogleTest finds this through the namespace of DocTemplate, so it stays outside the unnamed
// namespace; static keeps it local to this file.
static void PrintTo(const DocTemplate &t, std::ostream *os)
{
    *os << t.toJson().dump();
}

TEST(DocTemplates, TheBuiltInSetIsStoredAsAFixedDocument)
{
    EXPECT_TRUE(matchesGolden(encodeDocTemplates(builtinDocTemplates()), "core/logic/golden/doc_templates_builtin.json"));
    EXPECT_EQ(encodeDocTemplates({}), QStringLiteral("{\"v\":1,\"items\":[]}"));
}

TEST(DocTemplates, ASeededOrSavedListDecodesToTheSameTemplates)
{
    // FixedClock takes microseconds, hence the factor of 1000.
    const FixedClock clock(kNowMillis * 1000);
    EXPECT_EQ(decodeDocTemplates(encodeDocTemplates(builtinDocTemplates()), clock), builtinDocTemplates());
    // The blanks and line breaks around the first body must survive the round trip, because
    // decoding trims names and categories but not bodies.
    const QList<DocTemplate> saved{tpl("dtabc", "请示", "公文", "  {{标题}}\n\n正文  \n"),
                                   builtinDocTemplates().at(2).copyWith(QStringLiteral("builtin-sign-sheet"))};
    EXPECT_EQ(decodeDocTemplates(encodeDocTemplates(saved), clock), saved);
}

TEST(DocTemplates, TheRowFallsBackToTheBuiltInsOnlyWhileAbsent)
{
    const FixedClock clock(kNowMillis * 1000);
    // Only a missing row yields the built-ins. A stored empty list stays empty, so a user who
    // deleted all templates does not get them back, and unreadable text also gives an empty list.
    EXPECT_EQ(docTemplatesOfRow(std::nullopt, clock), builtinDocTemplates());
    EXPECT_EQ(docTemplatesOfRow(encodeDocTemplates({}), clock), QList<DocTemplate>());
    EXPECT_EQ(docTemplatesOfRow(QStringLiteral("garbage"), clock), QList<DocTemplate>());
}

TEST(DocTemplates, DecodingDropsBadDocumentsAndBadEntriesOneByOne)
{
    const FixedClock clock(kNowMillis * 1000);
    struct Case
    {
        const char *text;
        QList<DocTemplate> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"  \n\t", {}},
        {"not json", {}},
        {"{\"v\":1,\"items\":[", {}},
        {"{}", {}},
        {"[{\"id\":\"a\",\"name\":\"甲\"}]", {}},
        {"{\"v\":1,\"items\":{\"id\":\"a\",\"name\":\"甲\"}}", {}},
        {"{\"v\":1,\"items\":null}", {}},
        // "v" is not looked at.
        {"{\"v\":9,\"items\":[{\"id\":\"a\",\"name\":\"甲\",\"cat\":\"c\",\"body\":\"b\"}]}", {tpl("a", "甲", "c", "b")}},
        {"{\"items\":[{\"id\":\"a\",\"name\":\"甲\"}]}", {tpl("a", "甲", "", "")}},
        // Non-objects and nameless entries are skipped; the rest keep their order.
        {"{\"items\":[1,\"x\",null,[],{\"id\":\"a\",\"name\":\"甲\"},{\"id\":\"b\",\"name\":\"   \"},{\"id\":\"c\"},"
         "{\"id\":\"d\",\"name\":\"丁\"}]}",
         {tpl("a", "甲", "", ""), tpl("d", "丁", "", "")}},
        // Name and category are trimmed; id and body are kept as they are; numbers give their text.
        {"{\"items\":[{\"id\":\" a \",\"name\":\" 甲 \",\"cat\":\" 通知 \",\"body\":\" x \\n\"}]}",
         {tpl(" a ", "甲", "通知", " x \n")}},
        {"{\"items\":[{\"id\":7,\"name\":2024,\"cat\":null,\"body\":true}]}", {tpl("7", "2024", "", "true")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeDocTemplates(QString::fromUtf8(c.text), clock), c.expected) << c.text;
}

TEST(DocTemplates, AnEntryWithoutIdGetsAFreshTimeBasedId)
{
    const FixedClock clock(kNowMillis * 1000);
    // The id is missing, empty and null in turn, and all three count as having none.
    const auto decoded = decodeDocTemplates(
        QStringLiteral("{\"items\":[{\"name\":\"甲\"},{\"id\":\"\",\"name\":\"乙\"},{\"id\":null,\"name\":\"丙\"}]}"), clock);
    ASSERT_EQ(decoded.size(), 3);
    for (const DocTemplate &t : decoded)
        EXPECT_TRUE(isFreshId(t.id)) << t.id.toStdString();
    EXPECT_TRUE(isFreshId(DocTemplate::newId(clock)));
}

TEST(DocTemplates, CopyWithChangesOnlyTheId)
{
    const DocTemplate original = builtinDocTemplates().first();
    const DocTemplate copy = original.copyWith(QStringLiteral("dt1"));
    EXPECT_EQ(copy.id, QStringLiteral("dt1"));
    // Putting the old id back and comparing whole templates covers the other fields without naming
    // them.
    EXPECT_EQ(copy.copyWith(original.id), original);
}
