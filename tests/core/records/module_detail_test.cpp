/*
 * Checks that a stored detail becomes a map of texts, and that empty text, broken JSON or a root
 * that is not an object gives an empty map.
 */
#include "core/records/module_detail.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

TEST(ModuleDetail, TheDetailReadsAsTextsOrAsNothing)
{
    using Map = QHash<QString, QString>;
    struct Case
    {
        const char *detail;
        Map fields;
    };
    // Null keeps its key with an empty text, and a nested object becomes compact JSON.
    const Case cases[] = {
        {"", {}},
        {"not json", {}},
        {"[1,2]", {}},
        {"\"text\"", {}},
        {R"({"a":1,"b":null,"c":"三楼","d":true,"e":2.5,"f":{"x":1}})",
         {{QStringLiteral("a"), QStringLiteral("1")},
          {QStringLiteral("b"), QString()},
          {QStringLiteral("c"), QStringLiteral("三楼")},
          {QStringLiteral("d"), QStringLiteral("true")},
          {QStringLiteral("e"), QStringLiteral("2.5")},
          {QStringLiteral("f"), QStringLiteral("{\"x\":1}")}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(moduleDetailOf(QString::fromUtf8(c.detail)), c.fields) << c.detail;
}
