#include "pages/shell/desktop_task_list_model.h"

#include "support/qt_printers.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

TaskLineItem row(qint64 id, TaskStatus status = TaskStatus::progress, const QString &title = QString())
{
    TaskLineItem item;
    item.id = id;
    item.title = title.isEmpty() ? QStringLiteral("任务%1").arg(id) : title;
    item.status = status;
    item.bucket = status == TaskStatus::done ? TimelineBucket::done : TimelineBucket::later;
    return item;
}

QStringList keys(const DesktopTaskListModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.data(model.index(r), DesktopTaskListModel::KeyRole).toString();
    return out;
}

QList<TimelineGroupData> groups(const QList<TaskLineItem> &later, const QList<TaskLineItem> &done = {})
{
    QList<TimelineGroupData> out;
    if (!later.isEmpty())
        out.append({TimelineBucket::later, later, QStringLiteral("后续")});
    if (!done.isEmpty())
        out.append({TimelineBucket::done, done, QStringLiteral("已办结")});
    return out;
}

class DesktopTaskListModelTest : public ::testing::Test
{
protected:
    DesktopTaskListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy resets{&model, &QAbstractItemModel::modelReset};
    QSignalSpy inserts{&model, &QAbstractItemModel::rowsInserted};
    QSignalSpy removes{&model, &QAbstractItemModel::rowsRemoved};
    QSignalSpy changes{&model, &QAbstractItemModel::dataChanged};
};

TEST_F(DesktopTaskListModelTest, theTimelineListsHeadsAndRowsWithTheDoneGroupFolded)
{
    model.showTimeline(groups({row(1), row(2)}, {row(3, TaskStatus::done)}));
    EXPECT_EQ(keys(model), (QStringList{"head:later", "task:1", "task:2", "head:done", "footer"}));
    // The folded rows still count for Shift ranges and "全选".
    EXPECT_EQ(model.visibleOrder(), (QList<qint64>{1, 2, 3}));
    model.toggleDoneFold();
    EXPECT_EQ(keys(model), (QStringList{"head:later", "task:1", "task:2", "head:done", "task:3", "footer"}));
}

TEST_F(DesktopTaskListModelTest, anEditOrAnInsertTouchesOnlyItsOwnRows)
{
    model.showTimeline(groups({row(1), row(2), row(4)}));
    resets.clear();
    inserts.clear();

    model.showTimeline(groups({row(1), row(2, TaskStatus::progress, QStringLiteral("改名")), row(4)}));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().at(0).value<QModelIndex>().row(), 2);

    model.showTimeline(groups({row(1), row(2, TaskStatus::progress, QStringLiteral("改名")), row(3), row(4)}));
    ASSERT_EQ(inserts.size(), 1);
    EXPECT_EQ(inserts.first().at(1).toInt(), 3);
    EXPECT_EQ(inserts.first().at(2).toInt(), 3);

    model.showTimeline(groups({row(4)}));
    EXPECT_EQ(keys(model), (QStringList{"head:later", "task:4", "footer"}));
    // The three rows before 4 went in one removal.
    EXPECT_EQ(removes.size(), 1);
    EXPECT_EQ(resets.size(), 0);
}

TEST_F(DesktopTaskListModelTest, aRowThatMovesIsMovedNotReinserted)
{
    model.showTodo({row(1), row(2), row(3)});
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    inserts.clear();
    model.showTodo({row(3), row(1), row(2)});
    EXPECT_EQ(keys(model), (QStringList{"task:3", "task:1", "task:2", "footer"}));
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(inserts.size(), 0);
}

// The keys a fresh model shows for the rows.
QStringList freshTimelineKeysOf(const QList<TaskLineItem> &later)
{
    DesktopTaskListModel fresh;
    fresh.showTimeline(groups(later));
    return keys(fresh);
}

QList<TaskLineItem> desktopRowsWhere(int count, const std::function<bool(int)> &keep)
{
    QList<TaskLineItem> rows;
    for (int id = 1; id <= count; ++id) {
        if (keep(id))
            rows.append(row(id));
    }
    return rows;
}

// A search narrows or widens the list in many places at once: the rows that stay keep their
// delegates (no reset), the model answers consistently at every signal (the tester), and the
// list ends as a fresh one; a change in a few places sends a signal per place.
TEST_F(DesktopTaskListModelTest, aChangeInManyPlacesEndsAsAFreshListWithoutAReset)
{
    const auto all = [](int) { return true; };
    const struct
    {
        const char *what;
        std::function<bool(int)> before;
        std::function<bool(int)> after;
        // The most row insertions and removals it may take; 0 for no bound.
        int signalBound;
    } cases[] = {
        {"a search keeps every third row", all, [](int id) { return id % 3 == 0; }, 0},
        {"the search is cleared", [](int id) { return id % 3 == 0; }, all, 0},
        {"a search narrows to other rows", [](int id) { return id % 2 == 0; }, [](int id) { return id % 5 == 0; }, 0},
        {"one block goes", all, [](int id) { return id < 100 || id > 400; }, 1},
        {"a few rows go and come", [](int id) { return id % 100 != 0; }, [](int id) { return id % 100 != 50; }, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        model.showTimeline(groups(desktopRowsWhere(600, c.before)));
        resets.clear();
        inserts.clear();
        removes.clear();
        const QList<TaskLineItem> wanted = desktopRowsWhere(600, c.after);
        model.showTimeline(groups(wanted));
        EXPECT_EQ(keys(model), freshTimelineKeysOf(wanted));
        EXPECT_EQ(model.visibleOrder().size(), wanted.size());
        EXPECT_EQ(resets.size(), 0);
        if (c.signalBound > 0) {
            EXPECT_LE(inserts.size() + removes.size(), c.signalBound);
        }
    }
}

TEST_F(DesktopTaskListModelTest, switchingTheModeReplacesTheList)
{
    model.showTimeline(groups({row(1)}));
    resets.clear();
    model.showTodo({row(1), row(2, TaskStatus::done)});
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(keys(model), (QStringList{"task:1", "done-head", "footer"}));
    EXPECT_EQ(model.data(model.index(1), DesktopTaskListModel::TitleRole).toString(), QStringLiteral("已完成 1 项"));
}

TEST_F(DesktopTaskListModelTest, selectionAndTheShownTaskChangeOnlyTheRowsConcerned)
{
    model.showTodo({row(1), row(2), row(3)});
    changes.clear();
    model.setSelection({3, 1});
    EXPECT_EQ(changes.size(), 2);
    EXPECT_TRUE(model.data(model.index(0), DesktopTaskListModel::SelectedRole).toBool());
    EXPECT_FALSE(model.data(model.index(1), DesktopTaskListModel::SelectedRole).toBool());
    changes.clear();
    model.setSelection({3});
    EXPECT_EQ(changes.size(), 1);
    model.setCurrent(2);
    EXPECT_TRUE(model.data(model.index(1), DesktopTaskListModel::CurrentRole).toBool());
}

}  // namespace
