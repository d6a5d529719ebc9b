// The flat cabinet list of "/cabinet" over a real container: which files it lists, its
// counts and empty texts, and the tag dialogs' writes.
#include "pages/cabinet/phone/cabinet_flat_view_state.h"

#include "cabinet_fixture.h"
#include "core/db/cabinet_tags_table.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class CabinetFlatViewTest : public CabinetTest
{
protected:
    void open()
    {
        view.attach(*container);
        ASSERT_TRUE(spinUntil([&] { return !view.loading(); }));
    }

    QStringList names()
    {
        QStringList shown;
        for (const CabinetFlatLine &line : view.files()->lines())
            shown.append(line.name);
        return shown;
    }

    CabinetFlatViewState view;
};

TEST_F(CabinetFlatViewTest, AnEmptyCabinetCountsNoneAndSaysSoEvenForABlankSearch)
{
    open();
    view.setSearch(QStringLiteral("   "));
    EXPECT_EQ(view.countText(), u8("共 0 份"));
    EXPECT_TRUE(view.empty());
    EXPECT_EQ(view.emptyTitle(), u8("文件柜还是空的"));
    EXPECT_EQ(view.emptyHint(), u8("用上方「拍照 / 相册 / 文件」收录第一份文件"));
}

TEST_F(CabinetFlatViewTest, ListsFilesOfNoTaskNewestFirstWithRecordFilesIncluded)
{
    const qint64 task = addTask(u8("接待"), kNow.addDays(1));
    addFile(u8("旧通知.pdf"), 30);
    addFile(u8("新通知.pdf"), 1);
    addTaskFile(u8("任务附件.pdf"), task);
    AttachmentsCompanion record = AttachmentsCompanion::insert(u8("会议纪要.docx"), QStringLiteral("/nowhere/m"));
    record.moduleItemId = 7;
    record.createdAt = kNow.addSecs(-600);
    waitFor(db.taskDao().insertAttachment(record));
    open();
    EXPECT_EQ(names(), (QStringList{u8("新通知.pdf"), u8("会议纪要.docx"), u8("旧通知.pdf")}));
    EXPECT_EQ(view.countText(), u8("共 3 份"));
}

TEST_F(CabinetFlatViewTest, SearchMatchesNamesAndTagsIgnoringLatinCase)
{
    addFile(u8("Budget.XLSX"), 1);
    addFile(u8("请示.pdf"), 2, {u8("财务")});
    addFile(u8("通知.pdf"), 3, {u8("人事")});
    open();
    const struct
    {
        const char *query;
        QStringList names;
    } cases[] = {
        {"budget", {u8("Budget.XLSX")}}, {" 财务 ", {u8("请示.pdf")}}, {"XLSX", {u8("Budget.XLSX")}}, {"无此文件", {}}};
    for (const auto &c : cases) {
        view.setSearch(u8(c.query));
        EXPECT_EQ(names(), c.names) << c.query;
    }
    EXPECT_EQ(view.emptyTitle(), u8("没有匹配的文件"));
    EXPECT_EQ(view.emptyHint(), u8("换个搜索词或标签试试"));
    view.setSearch(QString());
    EXPECT_EQ(names().size(), 3);
}

TEST_F(CabinetFlatViewTest, ASelectedTagNarrowsExactlyAndBecomesTheDefaultTag)
{
    addFile(u8("请示.pdf"), 1, {u8("财务")});
    addFile(u8("财务制度.pdf"), 2, {u8("财务部")});
    open();
    view.setSelectedTag(u8("财务"));
    EXPECT_EQ(names(), QStringList{u8("请示.pdf")});
    EXPECT_EQ(view.defaultTags(), QStringList{u8("财务")});
    view.setSelectedTag(u8("人事"));
    EXPECT_TRUE(view.empty());
    EXPECT_EQ(view.emptyTitle(), u8("没有匹配的文件"));
    view.setSelectedTag(QString());
    EXPECT_TRUE(view.defaultTags().isEmpty());
}

TEST_F(CabinetFlatViewTest, AddingATagTrimsItIgnoresBlanksAndKeepsOneChipPerName)
{
    open();
    view.addTag(u8("  财务 "));
    view.addTag(QStringLiteral("   "));
    ASSERT_TRUE(spinUntil([&] { return view.tags() == QStringList{u8("财务")}; }));
    view.addTag(u8("人事"));
    view.addTag(u8("财务"));
    ASSERT_TRUE(spinUntil([&] { return view.tags().size() == 2; }));
    EXPECT_EQ(view.tags(), (QStringList{u8("财务"), u8("人事")}));
}

TEST_F(CabinetFlatViewTest, RemovingTheSelectedTagGoesBackToAllAndLeavesTheFilesTags)
{
    waitFor(db.taskDao().addCabinetTag(u8("财务")));
    addFile(u8("请示.pdf"), 1, {u8("财务")});
    addFile(u8("通知.pdf"), 2);
    open();
    ASSERT_TRUE(spinUntil([&] { return view.tags().size() == 1; }));
    view.setSelectedTag(u8("财务"));
    ASSERT_EQ(names().size(), 1);
    EXPECT_EQ(view.removePrompt(u8("财务")), u8("删除「财务」？文件本身不受影响。"));
    view.removeTag(u8("财务"));
    EXPECT_TRUE(view.selectedTag().isEmpty());
    EXPECT_EQ(names().size(), 2);
    ASSERT_TRUE(spinUntil([&] { return view.tags().isEmpty(); }));
    view.setSearch(u8("财务"));
    EXPECT_EQ(names(), QStringList{u8("请示.pdf")});
}

TEST_F(CabinetFlatViewTest, ANewFileArrivesInPlaceWithoutResettingTheList)
{
    addFile(u8("通知.pdf"), 5);
    open();
    QSignalSpy resets(view.files(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(view.files(), &QAbstractItemModel::rowsInserted);
    addFile(u8("新件.pdf"), 0);
    ASSERT_TRUE(spinUntil([&] { return view.files()->rowCount() == 2; }));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_EQ(names().first(), u8("新件.pdf"));
}

}  // namespace
