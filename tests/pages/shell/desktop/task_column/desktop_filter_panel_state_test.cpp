#include "pages/shell/desktop/task_column/desktop_filter_panel_state.h"

#include "core/db/task_dao.h"
#include "providers/container_fixture.h"
#include "support/qt_printers.h"

#include <QSignalSpy>

namespace {

// Each option as "label count", with a star on the selected one.
QStringList shown(const QVariantList &options)
{
    QStringList out;
    for (const QVariant &value : options) {
        const QVariantMap option = value.toMap();
        out << option.value(QStringLiteral("label")).toString() + QLatin1Char(' ')
                   + QString::number(option.value(QStringLiteral("count")).toInt())
                   + (option.value(QStringLiteral("selected")).toBool() ? QStringLiteral("*") : QString());
    }
    return out;
}

class DesktopFilterPanelTest : public ContainerTest
{
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        container->tasks().categoryOptionsProvider();
        addTask(QStringLiteral("例会"), kNow.addDays(1), QStringLiteral("会议"));
        addTask(QStringLiteral("逾期会"), kNow.addDays(-2), QStringLiteral("会议"));
        const qint64 done = addTask(QStringLiteral("报表"), kNow.addDays(2), QStringLiteral("公文"));
        waitFor(db.taskDao().updateStatus(done, TaskStatus::done, kNow));
        waitFor(db.scanOverdue());
        panel.attach(*container);
        ASSERT_TRUE(spinUntil([this] { return shown(panel.statusOptions()).first() == QStringLiteral("全部 3*"); }));
    }

    DesktopFilterPanelState panel;
};

TEST_F(DesktopFilterPanelTest, eachOptionCountsWhatItWouldLeaveUnderTheOtherFilter)
{
    EXPECT_EQ(shown(panel.statusOptions()), (QStringList{"全部 3*", "进行中 1", "已超期 1", "办结 1"}));
    EXPECT_EQ(shown(panel.categoryOptions()).mid(0, 1), QStringList{"全部类目 3*"});
    EXPECT_TRUE(shown(panel.categoryOptions()).contains(QStringLiteral("会议 2")));
    EXPECT_FALSE(panel.canClear());

    // Choosing a status changes the category counts and leaves the status counts.
    panel.chooseStatus(3);
    EXPECT_EQ(shown(panel.statusOptions()), (QStringList{"全部 3", "进行中 1", "已超期 1", "办结 1*"}));
    EXPECT_EQ(shown(panel.categoryOptions()).first(), QStringLiteral("全部类目 1*"));
    EXPECT_TRUE(shown(panel.categoryOptions()).contains(QStringLiteral("会议 0")));

    panel.chooseStatus(0);
    const int meeting = int(shown(panel.categoryOptions()).indexOf(QStringLiteral("会议 2")));
    panel.chooseCategory(meeting);
    EXPECT_EQ(shown(panel.statusOptions()), (QStringList{"全部 2*", "进行中 1", "已超期 1", "办结 0"}));
    EXPECT_TRUE(shown(panel.categoryOptions()).contains(QStringLiteral("会议 2*")));
    // A tap on the chosen category keeps it.
    panel.chooseCategory(meeting);
    EXPECT_EQ(container->taskList().categoryFilterProvider()->categoryText(), QStringLiteral("会议"));
    EXPECT_TRUE(panel.canClear());
}

TEST_F(DesktopFilterPanelTest, clearingResetsCategoryAndStatusButKeepsTheDepartment)
{
    QSignalSpy cleared(&panel, &DesktopFilterPanelState::cleared);
    container->taskList().departmentFilterProvider()->set(QStringLiteral("办公室"));
    panel.chooseCategory(1);
    panel.chooseStatus(2);
    panel.clearFilters();
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_FALSE(panel.canClear());
    EXPECT_FALSE(container->taskList().categoryFilterProvider()->value());
    EXPECT_FALSE(prefs.contains(CategoryFilterNotifier::prefKey));
    EXPECT_EQ(container->taskList().taskFilterProvider()->value(), TaskFilter::all);
    EXPECT_EQ(container->taskList().departmentFilterProvider()->departmentText(), QStringLiteral("办公室"));
}

TEST_F(DesktopFilterPanelTest, aChosenCategoryThatIsNoLongerOfferedKeepsItsFilterAndCanBeCleared)
{
    container->taskList().categoryFilterProvider()->set(QStringLiteral("已删除的类目"));
    for (const QVariant &option : panel.categoryOptions())
        EXPECT_FALSE(option.toMap().value(QStringLiteral("selected")).toBool());
    EXPECT_TRUE(panel.canClear());
}

}  // namespace
