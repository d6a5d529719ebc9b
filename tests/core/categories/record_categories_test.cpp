/*
 * Pins how stored category options turn into the list used for records, how an index picks from
 * such a list, and how tasks are counted per category. The tests call plain functions on literal
 * data, so they need no database or fixture.
 */
#include "core/categories/record_categories.h"
#include "support/qt_printers.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

TEST(RecordCategories, RecordBuiltinsComeInTheirOrderThenTheUsersOwnAndNeverTaskOrSchedule)
{
    // An option list with nothing left once 任务 and 日程 are taken out gives this same list, just as
    // an empty one does.
    const QStringList defaults{u8("会议"), u8("外出"), u8("用章"), u8("物资"), u8("公文")};
    const struct
    {
        const char *what;
        QStringList options;
        QStringList expected;
    } cases[] = {
        {"a custom category after the one record built-in",
         {u8("任务"), u8("会议"), u8("日程"), u8("接待")},
         {u8("会议"), u8("接待")}},
        {"only 任务 and 日程: the five defaults", {u8("任务"), u8("日程")}, defaults},
        {"nothing stored: the five defaults", {}, defaults},
        {"stored order does not move the built-ins",
         {u8("公文"), u8("来访"), u8("外出"), u8("会议"), u8("培训")},
         {u8("会议"), u8("外出"), u8("公文"), u8("来访"), u8("培训")}},
        {"a renamed built-in is a custom one", {u8("任务"), u8("外出"), u8("例会")}, {u8("外出"), u8("例会")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recordCategoriesOf(c.options), c.expected) << c.what;
}

TEST(RecordCategories, TheCategoryAtAnIndexIsClampedIntoTheList)
{
    const QStringList list{u8("会议"), u8("接待")};
    EXPECT_EQ(recordCategoryAt(-3, list), u8("会议"));
    EXPECT_EQ(recordCategoryAt(1, list), u8("接待"));
    // Index 7 in a list of two is pulled back to 1, the last entry.
    EXPECT_EQ(recordCategoryAt(7, list), u8("接待"));
    // No list stands for the five defaults.
    EXPECT_EQ(recordCategoryAt(4, std::nullopt), u8("公文"));
    EXPECT_EQ(recordCategoryAt(9, std::nullopt), u8("公文"));
    // An empty list differs from no list: the defaults do not step in, and the result is an empty
    // string.
    EXPECT_EQ(recordCategoryAt(0, QStringList()), QString());
}

TEST(RecordCategories, TasksAreCountedUnderTheirTrimmedCategory)
{
    const std::vector<Task> tasks{
        taskRow({.id = 1, .category = u8(" 会议 ")}), taskRow({.id = 2, .category = u8("会议")}),
        taskRow({.id = 3, .category = u8("会议室")}), taskRow({.id = 4, .category = u8("外出")})};
    const QHash<QString, int> counts = taskCountsByCategory(tasks);
    EXPECT_EQ(counts.value(u8("会议")), 2);
    // Names must match whole after trimming, so 会议室 adds nothing to the two tasks of 会议.
    EXPECT_EQ(counts.value(u8("会议室")), 1);
    EXPECT_EQ(counts.value(u8("外出")), 1);
    EXPECT_EQ(counts.value(u8("物资")), 0);
}
