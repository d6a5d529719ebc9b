/*
 * Checks the JSON helpers on small texts: parsing gives a value or an empty optional, dumping
 * gives compact text, and members read out as plain text. Refusal shows as an empty optional
 * instead of an exception, so the tests ask has_value() where input is bad. The last test pushes
 * both parse entry points past their nesting limit.
 */
#include "core/platform/json_text.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

TEST(JsonText, WritesCompactTextWithNonAsciiAsItIsAndKeysInInsertionOrder)
{
    OrderedJson document = OrderedJson::object();
    document["z"] = JsonText::string(QStringLiteral("会议\n\"引号\"\u3000"));
    document["a"] = OrderedJson::array({1, 2.5, true, nullptr});
    EXPECT_EQ(JsonText::dump(document),
              QStringLiteral("{\"z\":\"会议\\n\\\"引号\\\"\u3000\",\"a\":[1,2.5,true,null]}"));
}

TEST(JsonText, ParsingNeverThrowsAndGivesNothingForText)
{
    // The list mixes empty and blank input, unfinished or misspelt values, and a complete object
    // followed by extra text, which must not pass as its valid first part.
    for (const char *bad : {"", " ", "{", "[1,]", "nul", "{\"a\":1} x", "'a'"})
        EXPECT_FALSE(JsonText::parse(QString::fromUtf8(bad)).has_value()) << bad;
    EXPECT_EQ(JsonText::parse(QStringLiteral(" [1] ")), OrderedJson::array({1}));
}

TEST(JsonText, TheTextFormOfAValueIsItsStringOrItsJson)
{
    const auto object = JsonText::parse(
        QStringLiteral("{\"s\":\" 文 \",\"i\":5,\"f\":2.5,\"b\":false,\"n\":null,\"a\":[1,\"x\"],\"o\":{\"k\":1}}"));
    ASSERT_TRUE(object);
    // A string comes out without its quotes, containers as compact JSON. Null and a missing key
    // both give empty text, so a caller cannot tell them apart here.
    const std::pair<const char *, const char *> cases[] = {
        {"s", " 文 "}, {"i", "5"},         {"f", "2.5"},       {"b", "false"},
        {"n", ""},     {"a", "[1,\"x\"]"}, {"o", "{\"k\":1}"}, {"missing", ""},
    };
    for (const auto &[key, text] : cases)
        EXPECT_EQ(JsonText::textFormOf(*object, key), QString::fromUtf8(text)) << key;
    EXPECT_EQ(JsonText::member(OrderedJson::array({1}), "s"), nullptr);
}

TEST(JsonText, ListDocumentsGiveTheirItemsOnlyWhenShapedSo)
{
    // Some of these are valid JSON: the shape is refused when the top level is no object or
    // "items" is absent or no array.
    for (const char *bad : {"", "  ", "x", "[]", "{}", "{\"items\":{}}", "{\"items\":\"a\"}", "{\"items\":null}"})
        EXPECT_FALSE(JsonText::itemsOf(QString::fromUtf8(bad)).has_value()) << bad;
    EXPECT_EQ(JsonText::itemsOf(QStringLiteral("{\"v\":7,\"items\":[1]}")), OrderedJson::array({1}));
    EXPECT_EQ(JsonText::dumpItemsDocument(3, OrderedJson::array({"a"})), QStringLiteral("{\"v\":3,\"items\":[\"a\"]}"));
    EXPECT_EQ(JsonText::dumpItemsDocument(std::nullopt, OrderedJson::array()), QStringLiteral("{\"items\":[]}"));
}

TEST(JsonText, TextNestedDeeperThanTheLimitIsRefusedAndNeverCrashes)
{
    const auto nested = [](int depth, char open, char close) {
        return QString(depth, QLatin1Char(open)) + QString(depth, QLatin1Char(close));
    };
    // The limit is inclusive: exactly kMaxDepth levels parse, one more does not.
    EXPECT_TRUE(JsonText::parse(nested(JsonText::kMaxDepth, '[', ']')).has_value());
    for (const int depth : {JsonText::kMaxDepth + 1, 100'000}) {
        EXPECT_FALSE(JsonText::parse(nested(depth, '[', ']')).has_value()) << depth;
        EXPECT_FALSE(JsonText::parseUtf8(nested(depth, '[', ']').toUtf8()).has_value()) << depth;
        std::string error;
        EXPECT_FALSE(JsonText::parseUtf8(nested(depth, '[', ']').toStdString(), &error).has_value());
        EXPECT_NE(error.find("nesting"), std::string::npos) << error;
    }
    // Objects count as well as arrays.
    QString objects;
    for (int i = 0; i < 100'000; ++i)
        objects += QStringLiteral("{\"a\":");
    // The innermost value and the closing braces make the text well formed, so only its depth can
    // be the reason for refusal.
    objects += QStringLiteral("1") + QString(100'000, QLatin1Char('}'));
    EXPECT_FALSE(JsonText::parse(objects).has_value());
}
