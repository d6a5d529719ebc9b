#include "core/rules/work_categories.h"
#include "support/golden.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

QStringList withBuiltins(const QStringList &custom)
{
    return builtinCategories() + custom;
}

}  // namespace

TEST(WorkCategories, DocumentsAreWrittenCompactWithTheirVersionFirst)
{
    EXPECT_TRUE(
        matchesGolden(encodeCustomCategories(builtinCategories()), "core/rules/golden/work_categories_builtin.json"));
    EXPECT_TRUE(matchesGolden(
        encodeDepartments({QStringLiteral("办公室"), QStringLiteral("一科"), QStringLiteral("Ops \"A\"")}),
        "core/rules/golden/departments.json"));
    EXPECT_TRUE(matchesGolden(encodeDepartments({}), "core/rules/golden/departments_empty.json"));
}

TEST(WorkCategories, StoredListsAreReadLenientlyEntryByEntry)
{
    struct Case
    {
        const char *text;
        QStringList categories;
        QStringList departments;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"   \n", {}, {}},
        {"not json", {}, {}},
        {"{\"v\":2,\"items\":[\"会议\"", {}, {}},
        {"42", {}, {}},
        {"\"会议\"", {}, {}},
        {"null", {}, {}},
        {"{\"v\":2}", {}, {}},
        {"{\"v\":2,\"items\":\"会议\"}", {}, {}},
        {"{\"v\":2,\"items\":{\"a\":\"会议\"}}", {}, {}},
        {"{\"v\":2,\"items\":[]}", {}, {}},
        // Trimmed, blanks and repeats dropped, first occurrence kept.
        {"{\"v\":2,\"items\":[\"会议\",\" 会议 \",\"\",\"  \"]}", {"会议"}, {"会议"}},
        {"{\"v\":2,\"items\":[\"公文\",\"会议\",\"公文\"]}", {"公文", "会议"}, {"公文", "会议"}},
        // Categories take texts only; departments take every non-null value in its text form.
        {"{\"v\":1,\"items\":[3,\"一科\",null,true,[\"x\"],{\"n\":1}]}",
         {"一科"},
         {"3", "一科", "true", "[\"x\"]", "{\"n\":1}"}},
        {"{\"v\":1,\"items\":[2.5,\" 3 \",3]}", {"3"}, {"2.5", "3"}},
        // Old rows: a bare array, or an object without the current version.
        {"[\"项目\",\" 督查 \"]", {"项目", "督查"}, {"项目", "督查"}},
        {"{\"items\":[\"项目\"]}", {"项目"}, {"项目"}},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(decodeCustomCategories(text), c.categories) << c.text;
        EXPECT_EQ(decodeDepartments(text), c.departments) << c.text;
    }
}

TEST(WorkCategories, OnlyAnObjectWithVersionTwoIsACurrentCategoriesRow)
{
    const std::pair<const char *, bool> cases[] = {
        {"{\"v\":2,\"items\":[]}", true},
        {"{\"items\":[\"会议\"],\"v\":2}", true},
        {"{\"v\":2.0,\"items\":[]}", true},
        {"{\"v\":2}", true},
        {"{\"v\":1,\"items\":[]}", false},
        {"{\"v\":\"2\",\"items\":[]}", false},
        {"{\"v\":true,\"items\":[]}", false},
        {"{\"items\":[\"会议\"]}", false},
        {"[\"会议\"]", false},
        {"[{\"v\":2}]", false},
        {"2", false},
        {"", false},
        {"{\"v\":2,", false},
    };
    for (const auto &[text, migrated] : cases)
        EXPECT_EQ(isCategoriesRowMigrated(QString::fromUtf8(text)), migrated) << text;
}

TEST(WorkCategories, TheRowMapsToTheOfferedListAndIsSeededOnceIntoTheCurrentFormat)
{
    // Absent row: the built-ins, and start-up writes them.
    EXPECT_EQ(categoriesOfRow(std::nullopt), builtinCategories());
    const auto seeded = categoriesRowAfterBootstrap(std::nullopt);
    ASSERT_TRUE(seeded);
    EXPECT_TRUE(matchesGolden(*seeded, "core/rules/golden/work_categories_builtin.json"));

    // An old bare list: built-ins first, then the custom name; a built-in is not repeated.
    const QString old = QStringLiteral("[\"项目\",\"会议\"]");
    EXPECT_EQ(categoriesOfRow(old), withBuiltins({QStringLiteral("项目")}));
    const auto rewritten = categoriesRowAfterBootstrap(old);
    ASSERT_TRUE(rewritten);
    EXPECT_TRUE(matchesGolden(*rewritten, "core/rules/golden/work_categories_with_custom.json"));
    EXPECT_EQ(categoriesOfRow(*rewritten), categoriesOfRow(old));

    // Unreadable text becomes the built-ins.
    EXPECT_EQ(categoriesRowAfterBootstrap(QStringLiteral("oops")), encodeCustomCategories(builtinCategories()));

    // A current row is taken as stored, even without built-ins or empty, and left alone.
    const QString current = encodeCustomCategories({QStringLiteral("项目"), QStringLiteral("会议")});
    EXPECT_EQ(categoriesOfRow(current), QStringList({QStringLiteral("项目"), QStringLiteral("会议")}));
    EXPECT_EQ(categoriesRowAfterBootstrap(current), std::nullopt);
    EXPECT_EQ(categoriesOfRow(encodeCustomCategories({})), QStringList());
    EXPECT_EQ(categoriesRowAfterBootstrap(encodeCustomCategories({})), std::nullopt);
}

TEST(WorkCategories, OptionsAndListEditsKeepOrder)
{
    EXPECT_EQ(allCategoryOptions({}), builtinCategories());
    EXPECT_EQ(allCategoryOptions({QStringLiteral("项目"), QStringLiteral("会议"), QStringLiteral("督查")}),
              withBuiltins({QStringLiteral("项目"), QStringLiteral("督查")}));

    const QStringList list{QStringLiteral("会议"), QStringLiteral("项目"), QStringLiteral("会议")};
    EXPECT_EQ(removedCustomList(list, QStringLiteral("会议")), QStringList({QStringLiteral("项目")}));
    EXPECT_EQ(removedDepartmentList(list, QStringLiteral("无")), list);
    EXPECT_EQ(renamedCustomList(list, QStringLiteral("会议"), QStringLiteral(" 例会 ")),
              QStringList({QStringLiteral("例会"), QStringLiteral("项目"), QStringLiteral("例会")}));

    EXPECT_FALSE(isCategoryRemovable(QStringLiteral("任务")));
    EXPECT_TRUE(isCategoryRemovable(QStringLiteral("会议")));
    EXPECT_TRUE(isCategoryRemovable(QStringLiteral(" 任务")));

    EXPECT_EQ(normalizeDepartment(std::nullopt), std::nullopt);
    EXPECT_EQ(normalizeDepartment(QString()), std::nullopt);
    EXPECT_EQ(normalizeDepartment(QStringLiteral("   ")), std::nullopt);
    EXPECT_EQ(normalizeDepartment(QStringLiteral(" 一科 ")), QStringLiteral("一科"));
}

TEST(WorkCategories, NamesAreCheckedBeforeSaving)
{
    enum Kind { category, department };
    struct Case
    {
        Kind kind;
        std::optional<const char *> oldName;  // nothing: a new entry
        const char *candidate;
        std::optional<const char *> message;
    };
    const QStringList current{QStringLiteral("任务"), QStringLiteral("会议"), QStringLiteral("公文"),
                              QStringLiteral("一科")};
    const Case cases[] = {
        {category, {}, "项目", {}},
        {category, {}, "十二个字的类目名称正好够", {}},
        {category, {}, "十三个字的类目名称就超出了", "类目名称限 12 字以内"},
        {category, {}, "   ", "类目名称不能为空"},
        {category, {}, "", "类目名称不能为空"},
        {category, {}, " 会议 ", "「会议」已存在"},
        {category, {}, "  abcdefghijkl  ", {}},
        // 任务 is refused before the new name is looked at.
        {category, "任务", "", "「任务」为默认类目，不可改名"},
        {category, "任务", "任务", "「任务」为默认类目，不可改名"},
        {category, "项目", "督查", "该类目不存在"},
        {category, "会议", " ", "类目名称不能为空"},
        {category, "会议", "十三个字的类目名称就超出了", "类目名称限 12 字以内"},
        {category, "会议", " 会议 ", {}},
        {category, "会议", "公文", "「公文」与其他类目重名"},
        {category, "会议", "例会", {}},
        {department, {}, "二科", {}},
        {department, {}, " ", "科室名称不能为空"},
        {department, {}, "十三个字的科室名称就超出了", "科室名称限 12 字以内"},
        {department, {}, "一科", "「一科」已存在"},
        // No department is protected, not even one named 任务.
        {department, "任务", "综合科", {}},
        {department, "二科", "三科", "该科室不存在"},
        {department, "一科", "", "科室名称不能为空"},
        {department, "一科", "十三个字的科室名称就超出了", "科室名称限 12 字以内"},
        {department, "一科", "会议", "「会议」与其他科室重名"},
        {department, "一科", "一科", {}},
    };
    for (const Case &c : cases) {
        const QString candidate = QString::fromUtf8(c.candidate);
        std::optional<QString> got;
        if (!c.oldName)
            got = c.kind == category ? validateNewCategory(candidate, current)
                                     : validateNewDepartment(candidate, current);
        else if (c.kind == category)
            got = validateRenameCategory(QString::fromUtf8(*c.oldName), candidate, current);
        else
            got = validateRenameDepartment(QString::fromUtf8(*c.oldName), candidate, current);
        const std::optional<QString> expected =
            c.message ? std::optional<QString>(QString::fromUtf8(*c.message)) : std::nullopt;
        EXPECT_EQ(got, expected) << (c.kind == category ? "category " : "department ") << c.oldName.value_or("(new)")
                                 << " -> \"" << c.candidate << '"';
    }
}
