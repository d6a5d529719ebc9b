/*
 * Checks the menu built for a pressed row and the wording of toasts that carry a count. The menu
 * depends on the pressed id, on whether select mode is on, on the ids already selected and on the
 * known status of each task.
 */
#include "core/tasks/task_row_menu.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

QStringList labels(const RowMenu &menu)
{
    QStringList out;
    for (const RowMenuEntry &entry : menu.entries)
        out << entry.label;
    return out;
}

// Two open and two done tasks, with overdue counting as open. Id 9 is absent on purpose for the
// test of a missing task.
const QHash<qint64, TaskStatus> kStatuses{
    {1, TaskStatus::progress}, {2, TaskStatus::done}, {3, TaskStatus::overdue}, {4, TaskStatus::done}};

TEST(TaskRowMenu, anOpenRowOutsideSelectModeOffersTheFiveSingleActions)
{
    const RowMenu menu = buildRowMenu(1, false, {}, kStatuses);
    EXPECT_EQ(labels(menu), (QStringList{"办结", "延期", "多选", "分享", "删除"}));
    EXPECT_EQ(menu.title, QStringLiteral("取消"));
    EXPECT_EQ(menu.targets, (QList<qint64>{1}));
}

TEST(TaskRowMenu, aDoneRowOffersUndoInsteadOfCompleteAndPostpone)
{
    EXPECT_EQ(labels(buildRowMenu(2, false, {}, kStatuses)), (QStringList{"撤销办结", "多选", "分享", "删除"}));
}

TEST(TaskRowMenu, inSelectModeThePressedRowJoinsAndTheCountsSplitByStatus)
{
    // The pressed row 3 is not yet selected, so it is added at the end. The targets then split by
    // status in that same order: 1 and 3 are open, 2 and 4 done, giving the counts 2, 2 and 4.
    const RowMenu menu = buildRowMenu(3, true, {2, 1, 4}, kStatuses);
    EXPECT_EQ(menu.targets, (QList<qint64>{2, 1, 4, 3}));
    EXPECT_EQ(menu.title, QStringLiteral("已选 4"));
    EXPECT_EQ(labels(menu), (QStringList{"办结 2", "撤销办结 2", "删除 4"}));
    EXPECT_EQ(menu.openTargets, (QList<qint64>{1, 3}));
    EXPECT_EQ(menu.doneTargets, (QList<qint64>{2, 4}));
}

TEST(TaskRowMenu, aTaskMissingFromTheListsCountsAsOpen)
{
    const RowMenu menu = buildRowMenu(9, false, {}, kStatuses);
    // Here "done" is the id of the complete action, not a status; it is offered because the row
    // counts as open.
    EXPECT_EQ(menu.entries.first().id, QStringLiteral("done"));
}

TEST(TaskRowMenu, toastsNameTheCountOnlyAboveOne)
{
    EXPECT_EQ(countedToast(QStringLiteral("已办结"), 1), QStringLiteral("已办结"));
    EXPECT_EQ(countedToast(QStringLiteral("已办结"), 0), QStringLiteral("已办结"));
    EXPECT_EQ(countedToast(QStringLiteral("已移入回收站"), 3), QStringLiteral("已移入回收站 3 条"));
}

}  // namespace
