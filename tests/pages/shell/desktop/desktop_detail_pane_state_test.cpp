#include "pages/shell/desktop/desktop_detail_pane_state.h"

#include "core/db/task_dao.h"
#include "pages/shell/desktop/desktop_section.h"
#include "pages/shell/desktop/desktop_state.h"
#include "providers/container_fixture.h"
#include "support/qt_printers.h"

namespace {

class DesktopDetailPaneTest : public ContainerTest
{
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        pane.attach(*container);
    }

    DesktopState &desktop() { return DesktopState::of(*container); }

    DesktopDetailPaneState pane;
};

TEST_F(DesktopDetailPaneTest, theWorkbenchShowsTheChosenTaskFollowingItsRow)
{
    EXPECT_EQ(pane.emptyText(), QStringLiteral("从中间列表选择任务"));
    const qint64 id = addTask(QStringLiteral("报送材料"), kNow.addDays(1));
    desktop().selectedTask.set(id);
    // Until the row arrives the pane says it is loading.
    EXPECT_EQ(pane.emptyText(), QStringLiteral("加载中…"));
    ASSERT_TRUE(spinUntil([&] { return pane.taskShown(); }));
    EXPECT_EQ(pane.breadcrumb(), QStringLiteral("工作台全部  ›  报送材料"));

    container->taskList().taskFilterProvider()->setValue(TaskFilter::overdue);
    waitFor(db.taskDao().saveName(id, QStringLiteral("报送年度材料")));
    ASSERT_TRUE(spinUntil([&] { return pane.taskTitle() == QStringLiteral("报送年度材料"); }));
    EXPECT_EQ(pane.breadcrumb(), QStringLiteral("工作台已超期  ›  报送年度材料"));

    // The chosen task stays chosen across sections.
    desktop().section.set(DesktopSection::calendar);
    EXPECT_FALSE(pane.workbench());
    EXPECT_EQ(pane.title(), QStringLiteral("日历"));
    desktop().section.set(DesktopSection::workbench);
    EXPECT_TRUE(pane.taskShown());

    pane.taskDeleted();
    EXPECT_FALSE(pane.taskShown());
    EXPECT_EQ(pane.emptyText(), QStringLiteral("从中间列表选择任务"));
}

TEST_F(DesktopDetailPaneTest, aTaskDeletedElsewhereLeavesThePane)
{
    // Moved to the recycle bin (the radial menu, the selection bar) or removed for good.
    for (const bool forGood : {false, true}) {
        SCOPED_TRACE(forGood);
        const qint64 id = addTask(QStringLiteral("报送材料"), kNow.addDays(1));
        desktop().selectedTask.set(id);
        ASSERT_TRUE(spinUntil([&] { return pane.taskShown(); }));
        waitFor(forGood ? db.taskDao().deleteTask(id) : db.taskDao().softDeleteTask(id));
        ASSERT_TRUE(spinUntil([&] { return !desktop().selectedTask.value().has_value(); }));
        EXPECT_FALSE(pane.taskShown());
        EXPECT_EQ(pane.emptyText(), QStringLiteral("从中间列表选择任务"));
    }
}

TEST_F(DesktopDetailPaneTest, eachSectionHasItsHeader)
{
    const struct
    {
        DesktopSection section;
        const char *title;
        const char *caption;
    } cases[] = {
        {DesktopSection::knowledge, "办公知识库", "工作中的依据与上级指示来源，自动归集"},
        {DesktopSection::dataStats, "统计", "指标总览 · 年历热力图 · 新增与完成趋势"},
        {DesktopSection::moduleDocument, "文件收发", "记录台账 · 按时间倒序 · 点行看详情"},
        {DesktopSection::profile, "设置", "账号 · 数据 · 通用 · 版本与更新"},
    };
    for (const auto &c : cases) {
        desktop().section.set(c.section);
        EXPECT_EQ(pane.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(pane.caption(), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(desktopSectionTitle(DesktopSection::dataStats), QStringLiteral("数据统计"));
    EXPECT_EQ(desktopSectionTitle(DesktopSection::moduleSeal), QStringLiteral("用章"));
}

// The pane has no placeholder: a section without a screen of its own would stay blank.
TEST(DesktopPaneBody, everySectionButTheWorkbenchShowsAScreenOfTheModule)
{
    for (const DesktopSection section : EnumValues<DesktopSection>::all) {
        const QUrl page = desktopPaneBody(section).page;
        if (section == DesktopSection::workbench) {
            EXPECT_TRUE(page.isEmpty());
            continue;
        }
        ASSERT_EQ(page.scheme(), QStringLiteral("qrc")) << qPrintable(nameOf(section));
        EXPECT_TRUE(QFile::exists(QLatin1Char(':') + page.path())) << qPrintable(page.toString());
    }
}

}  // namespace
