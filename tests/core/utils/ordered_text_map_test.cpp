/*
 * Checks that a text-keyed map keeps its entries in insertion order through replacing, removing
 * and adding again, and that lookups stay right as entries move.
 */
#include "core/utils/ordered_text_map.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

TEST(OrderedTextMap, KeepsInsertionOrderAndAReplacedKeyKeepsItsPlace)
{
    OrderedTextMap<int> map{{QStringLiteral("b"), 1}, {QStringLiteral("a"), 2}, {QStringLiteral("c"), 3}};
    map.set(QStringLiteral("a"), 20);
    EXPECT_EQ(map.keys(), QStringList({"b", "a", "c"}));
    EXPECT_EQ(map.value(QStringLiteral("a")), 20);
}

TEST(OrderedTextMap, ARemovedKeySetAgainGoesToTheEndAndLookupsFollowTheShift)
{
    OrderedTextMap<int> map{{QStringLiteral("b"), 1}, {QStringLiteral("a"), 2}, {QStringLiteral("c"), 3}};
    EXPECT_TRUE(map.remove(QStringLiteral("b")));
    EXPECT_FALSE(map.remove(QStringLiteral("x")));
    // Removing "b" moves "c" from third to second place; a position remembered from before would
    // now miss it.
    EXPECT_EQ(map.value(QStringLiteral("c")), 3);
    EXPECT_EQ(map.find(QStringLiteral("b")), nullptr);
    map.set(QStringLiteral("b"), 4);
    EXPECT_EQ(map.keys(), QStringList({"a", "c", "b"}));
    EXPECT_EQ(map.value(QStringLiteral("x"), -1), -1);
}

TEST(OrderedTextMap, EqualityLooksAtOrder)
{
    const OrderedTextMap<int> ab{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}};
    const OrderedTextMap<int> ba{{QStringLiteral("b"), 2}, {QStringLiteral("a"), 1}};
    EXPECT_NE(ab, ba);
    // The outer parentheses stop the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(ab, (OrderedTextMap<int>{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}));
}
