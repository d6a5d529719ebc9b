/*
 * Checks which entries the menus for one task and for a selection offer, and how a selection is
 * split into open and done ids.
 */
#include "core/tasks/desktop_task_menus.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

QStringList labels(const QList<RowMenuEntry> &entries)
{
    QStringList out;
    for (const RowMenuEntry &entry : entries)
        out << entry.label;
    return out;
}

TEST(DesktopTaskMenus, anOpenTaskOffersAllFourAndADoneOneOnlyShareAndDelete)
{
    EXPECT_EQ(labels(desktopTaskMenuEntries(TaskStatus::overdue)), (QStringList{"办结", "延期", "分享", "删除"}));
    EXPECT_EQ(labels(desktopTaskMenuEntries(TaskStatus::done)), (QStringList{"分享", "删除"}));
}

TEST(DesktopTaskMenus, theBatchMenuSplitsByStatusAndCountsUnlistedIdsAsOpen)
{
    const QHash<qint64, TaskStatus> listed{{1, TaskStatus::progress}, {2, TaskStatus::done}, {3, TaskStatus::done}};
    const DesktopBatchMenu menu = desktopBatchMenu({3, 1, 9, 2}, listed);
    // Id 9 is not listed, so it joins 1 as open. Ids 3 and 2 are done and keep the order of the
    // selection; delete counts all four.
    EXPECT_EQ(labels(menu.entries), (QStringList{"办结 2", "撤销办结 2", "删除 4"}));
    EXPECT_EQ(menu.open, (QList<qint64>{1, 9}));
    EXPECT_EQ(menu.done, (QList<qint64>{3, 2}));
    EXPECT_EQ(menu.title, QStringLiteral("已选 4"));
}

TEST(DesktopTaskMenus, oneSelectedDoneTaskOffersUndoAndDeleteOnly)
{
    const DesktopBatchMenu menu = desktopBatchMenu({2}, {{2, TaskStatus::done}});
    // With no open task the complete entry is left out rather than shown with a 0.
    EXPECT_EQ(labels(menu.entries), (QStringList{"撤销办结 1", "删除 1"}));
}

}  // namespace
