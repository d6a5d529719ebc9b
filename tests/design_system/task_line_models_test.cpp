#include "design_system/task_line_list_model.h"
#include "design_system/task_line_row.h"
#include "design_system/timeline_group_model.h"
#include "design_system/todo_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TaskLineItem row(qint64 id, const char *title = "任务", TaskStatus status = TaskStatus::progress)
{
    TaskLineItem item;
    item.id = id;
    item.title = QString::fromUtf8(title);
    item.status = status;
    item.bucket = status == TaskStatus::done ? TimelineBucket::done : TimelineBucket::later;
    return item;
}

QList<qint64> idsOf(const TaskLineListModel &model)
{
    QList<qint64> ids;
    for (int r = 0; r < model.rowCount(); ++r)
        ids << model.data(model.index(r), TaskLineListModel::IdRole).toLongLong();
    return ids;
}

TimelineGroupData group(TimelineBucket bucket, QList<TaskLineItem> items)
{
    return {bucket, std::move(items), labelOf(bucket)};
}

}  // namespace

TEST(TaskLineListModel, NewRowsEndInTheGivenOrderWithoutAReset)
{
    struct Case
    {
        const char *what;
        QList<qint64> before;
        QList<qint64> after;
    };
    const Case cases[] = {
        {"insert in the middle", {1, 2, 3}, {1, 4, 2, 3}},
        {"remove and move", {1, 2, 3, 4}, {4, 1, 3}},
        {"reverse", {1, 2, 3}, {3, 2, 1}},
        {"all new", {1, 2}, {5, 6, 7}},
        {"emptied", {1, 2}, {}},
        {"a repeated id", {1, 2}, {2, 2, 1}},
    };
    for (const Case &c : cases) {
        TaskLineListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        QList<TaskLineItem> before;
        for (qint64 id : c.before)
            before << row(id);
        model.setItems(before);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QList<TaskLineItem> after;
        for (qint64 id : c.after)
            after << row(id);
        model.setItems(after);
        EXPECT_EQ(idsOf(model), c.after) << c.what;
        EXPECT_EQ(model.items(), after) << c.what;
        EXPECT_EQ(resets.count(), 0) << c.what;
    }
}

TEST(TaskLineListModel, ARowThatStaysKeepsItsIndexAndOnlyAChangedRowReportsAChange)
{
    TaskLineListModel model;
    model.setItems({row(1), row(2), row(3)});
    const QPersistentModelIndex second(model.index(1));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy counts(&model, &TaskLineListModel::countChanged);

    model.setItems({row(9), row(1), row(2, "改了标题"), row(3)});
    EXPECT_EQ(second.row(), 2);
    EXPECT_EQ(model.data(second, TaskLineListModel::RowRole).value<TaskLineRow>().title(), QStringLiteral("改了标题"));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(counts.count(), 1);

    model.setItems({row(9), row(1), row(2, "改了标题"), row(3)});
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(counts.count(), 1);
}

TEST(TimelineGroupModel, EveryGroupStartsExpandedButTheDoneGroup)
{
    TimelineGroupModel model;
    model.setGroups({group(TimelineBucket::overdue, {row(1)}), group(TimelineBucket::done, {row(2, "", TaskStatus::done)})});
    EXPECT_TRUE(model.expanded(0));
    EXPECT_FALSE(model.expanded(1));
    EXPECT_FALSE(model.data(model.index(0), TimelineGroupModel::CollapsibleRole).toBool());
    EXPECT_TRUE(model.data(model.index(1), TimelineGroupModel::CollapsibleRole).toBool());
    EXPECT_EQ(model.data(model.index(0), TimelineGroupModel::BucketRole).toString(), QStringLiteral("overdue"));
    EXPECT_EQ(model.data(model.index(1), TimelineGroupModel::CountRole).toInt(), 1);

    // Only the done group folds.
    model.toggleExpanded(0);
    EXPECT_TRUE(model.expanded(0));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.toggleExpanded(1);
    EXPECT_TRUE(model.expanded(1));
    EXPECT_EQ(changes.count(), 1);
}

TEST(TimelineGroupModel, TheExpandedFlagBelongsToTheGroupsPosition)
{
    const TimelineGroupData later = group(TimelineBucket::later, {row(1)});
    const TimelineGroupData done = group(TimelineBucket::done, {row(2, "", TaskStatus::done)});
    const TimelineGroupData overdue = group(TimelineBucket::overdue, {row(3)});

    TimelineGroupModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setGroups({later, done});
    model.toggleExpanded(1);
    auto *rows = model.data(model.index(1), TimelineGroupModel::RowsRole).value<QObject *>();

    // New data with the same groups: the opened done group stays open, on the same rows model.
    TimelineGroupData moreDone = done;
    moreDone.items << row(4, "", TaskStatus::done);
    model.setGroups({later, moreDone});
    EXPECT_TRUE(model.expanded(1));
    EXPECT_EQ(model.data(model.index(1), TimelineGroupModel::RowsRole).value<QObject *>(), rows);
    EXPECT_EQ(static_cast<TaskLineListModel *>(rows)->count(), 2);

    // When an earlier group vanishes, the done group takes over the flag of the position it
    // moves into (the later group's, expanded).
    TimelineGroupModel shifting;
    shifting.setGroups({overdue, later, done});
    EXPECT_FALSE(shifting.expanded(2));
    shifting.setGroups({later, done});
    EXPECT_TRUE(shifting.expanded(1));

    // A position seen for the first time starts from the group's own rule.
    model.setGroups({});
    model.setGroups({done});
    EXPECT_FALSE(model.expanded(0));
}

TEST(TodoListModel, OpenRowsComeFirstInTheirOrderAndOverdueRowsCountAsOpen)
{
    TodoListModel model;
    TaskLineItem overdue = row(3);
    overdue.status = TaskStatus::overdue;
    overdue.bucket = TimelineBucket::overdue;
    model.setItems({row(1), row(2, "", TaskStatus::done), overdue, row(4, "", TaskStatus::done), row(5)});
    EXPECT_EQ(idsOf(*model.openRows()), (QList<qint64>{1, 3, 5}));
    EXPECT_EQ(idsOf(*model.doneRows()), (QList<qint64>{2, 4}));

    // Completing a task moves its row from the open part to the done part.
    model.setItems({row(1, "", TaskStatus::done), row(2, "", TaskStatus::done), overdue, row(4, "", TaskStatus::done), row(5)});
    EXPECT_EQ(idsOf(*model.openRows()), (QList<qint64>{3, 5}));
    EXPECT_EQ(idsOf(*model.doneRows()), (QList<qint64>{1, 2, 4}));
}
