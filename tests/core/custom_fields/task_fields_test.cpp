/*
 * Covers the rules for a task's custom fields without a database. A category name selects a fixed
 * list of field specs; that list decides which stored values are shown first, and the rest follow
 * in stored order. Values are trimmed and blank ones dropped before saving, and the map of tasks
 * is then encoded as one JSON document. Decoding is lenient: it skips what it cannot use instead
 * of failing.
 */
#include "core/custom_fields/task_fields.h"
#include "support/golden.h"
#include "support/text_fixtures.h"

#include <gtest/gtest.h>

TEST(TaskFieldSpecs, EachCategoryOffersItsTwoFieldsAndOthersNone)
{
    using T = CategoryFieldType;
    struct Case
    {
        const char *category;
        QList<CategoryFieldSpec> specs;
    };
    const Case cases[] = {
        {"会议", {{qs("参会人员"), T::text}, {qs("会议地点"), T::text}}},
        {" 会议 ", {{qs("参会人员"), T::text}, {qs("会议地点"), T::text}}},
        {"外出", {{qs("目的地"), T::text}, {qs("同行人"), T::text}}},
        {"用章", {{qs("用印类型"), T::text}, {qs("份数"), T::number}}},
        {"物资", {{qs("物资名称"), T::text}, {qs("数量"), T::number}}},
        {"公文", {{qs("文号"), T::text}, {qs("收文日期"), T::date}}},
        {"文件收发", {{qs("文号"), T::text}, {qs("来文单位"), T::text}}},
        {"任务", {}},
        {"日程", {}},
        {"", {}},
        {"  ", {}},
    };
    // The category is trimmed before the lookup, so " 会议 " finds the same specs as 会议, while a
    // blank or unlisted name yields an empty list.
    for (const Case &c : cases) {
        EXPECT_EQ(taskFieldSpecsFor(qs(c.category)), c.specs) << c.category;
        QStringList labels;
        for (const CategoryFieldSpec &field : c.specs)
            labels << field.label;
        // The keys must be the spec labels in the same order, since stored values are matched to
        // fields by label.
        EXPECT_EQ(taskFieldKeysFor(qs(c.category)), labels) << c.category;
    }
}

// Display works on whatever is stored, even values left from another category: for 外出, a stored 文号
// is still shown, but after 目的地 although it was stored before it. Trimming happens here too, so "
// 3 " is shown as 3.
TEST(TaskFieldEntries, BuiltInLabelsComeFirstThenTheRestInStoredOrder)
{
    struct Case
    {
        const char *what;
        const char *category;
        TaskFieldValues stored;
        QList<TaskFieldEntry> shown;
    };
    const Case cases[] = {
        {"no values", "会议", {}, {}},
        {"a label of another category is listed after the built-in one",
         "外出",
         texts({{"文号", "12"}, {"目的地", "北京"}}),
         {{qs("目的地"), qs("北京")}, {qs("文号"), qs("12")}}},
        {"values are trimmed and blank ones skipped",
         "用章",
         texts({{"份数", " 3 "}, {"用印类型", "   "}, {"备注", " "}, {"经办", " 王五"}}),
         {{qs("份数"), qs("3")}, {qs("经办"), qs("王五")}}},
        {"built-in labels follow the table order",
         "会议",
         texts({{"会议地点", "三楼"}, {"参会人员", "张三"}}),
         {{qs("参会人员"), qs("张三")}, {qs("会议地点"), qs("三楼")}}},
        {"a category without fields lists everything in stored order",
         "任务",
         texts({{"b", "2"}, {"a", "1"}}),
         {{qs("b"), qs("2")}, {qs("a"), qs("1")}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(orderedTaskFieldEntries(qs(c.category), c.stored), c.shown) << c.what;
}

TEST(TaskFieldValues, SavedValuesAreTrimmedAndBlankOnesDropped)
{
    // Just the values are trimmed. The label " 备注 " keeps its spaces, because it is a key and has
    // to stay the same.
    EXPECT_EQ(cleanedTaskFieldValues(texts({{"参会人员", " 张三 "}, {"会议地点", "  "}, {" 备注 ", "x"}})),
              texts({{"参会人员", "张三"}, {" 备注 ", "x"}}));
    EXPECT_TRUE(cleanedTaskFieldValues(texts({{"a", " "}, {"b", ""}})).isEmpty());
}

TEST(TaskFieldsDocument, IsWrittenCompactWithKeysAndTasksInTheirOrder)
{
    TaskFieldsMap fields;
    // Task 9 is added before task 2, so a document sorted by key would not match the golden file.
    fields.set(qs("9"), texts({{"参会人员", "张三、李四"}, {"会议地点", "三楼会议室"}}));
    fields.set(qs("2"), texts({{"文号", "桂政发〔2024〕5号"}}));
    EXPECT_TRUE(matchesGolden(encodeTaskFieldsKv(fields), "core/custom_fields/golden/task_fields_two_tasks.json"));
    EXPECT_TRUE(matchesGolden(encodeTaskFieldsKv({}), "core/custom_fields/golden/task_fields_empty.json"));
    EXPECT_EQ(decodeTaskFieldsKv(encodeTaskFieldsKv(fields)), fields);
}

TEST(TaskFieldsDocument, ValuesReadInTheirTextFormAndBlankOnesAreDropped)
{
    // Task 1 mixes value kinds: the number 5 becomes the text 5, true becomes the text true, and
    // null and the blank string are dropped. Task 2 has nothing left after that, and task 3 holds
    // an array instead of an object, so neither gets an entry.
    const TaskFieldsMap fields = decodeTaskFieldsKv(
        qs("{\"v\":1,\"tasks\":{\"1\":{\"份数\":5,\"用印类型\":\" 公章 \",\"空\":\"  \",\"无\":null,\"对\":true},"
           "\"2\":{\"x\":\" \"},\"3\":[\"文号\"],\" 4 \":{\"文号\":\"12号\"}}}"));
    EXPECT_EQ(fields.keys(), QStringList({qs("1"), qs(" 4 ")}));
    // Reading does not trim, unlike saving: " 公章 " comes back with its spaces.
    EXPECT_EQ(fields.value(qs("1")), texts({{"份数", "5"}, {"用印类型", " 公章 "}, {"对", "true"}}));
}

TEST(TaskFieldsDocument, DamagedDocumentsReadAsNoValues)
{
    // Some of these are broken JSON, others are valid JSON of the wrong shape, such as tasks being
    // an array or a number. Both kinds must give an empty map.
    const char *damaged[] = {
        "", " ", "{", "null", "[]", "{\"v\":1}", "{\"v\":1,\"tasks\":[]}", "{\"v\":1,\"tasks\":5}"};
    for (const char *text : damaged)
        EXPECT_TRUE(decodeTaskFieldsKv(qs(text)).isEmpty()) << text;
}
