#include "core/tasks/task_line_search.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

SubPart part(const QString &text)
{
    SubPart p;
    p.text = text;
    return p;
}

TaskLineItem row(qint64 id, const QString &title, QList<SubPart> parts = {}, std::optional<QString> checklist = {})
{
    TaskLineItem item;
    item.id = id;
    item.title = title;
    item.parts = std::move(parts);
    item.checklistText = std::move(checklist);
    item.when = QStringLiteral("05-20 截止");
    return item;
}

QList<qint64> ids(const QList<TaskLineItem> &rows)
{
    QList<qint64> out;
    for (const TaskLineItem &item : rows)
        out << item.id;
    return out;
}

const QList<TaskLineItem> kRows{
    row(1, QStringLiteral("Quarterly Report")),
    row(2, QStringLiteral("周例会"), {part(QStringLiteral(" · 会议"))}),
    row(3, QStringLiteral("汛期检查"), {part(QStringLiteral(" · 办公室")), part(QStringLiteral(" · 带上雨具"))}),
    row(4, QStringLiteral("整理档案"), {}, QStringLiteral("扫描 装订")),
};

TEST(TaskLineSearch, findsTheQueryInTitlePartsAndChecklistIgnoringCaseAndBlanks)
{
    EXPECT_EQ(ids(searchTodoItems(kRows, QStringLiteral("  quarterly "))), (QList<qint64>{1}));
    EXPECT_EQ(ids(searchTodoItems(kRows, QStringLiteral("会议"))), (QList<qint64>{2}));
    EXPECT_EQ(ids(searchTodoItems(kRows, QStringLiteral("雨具"))), (QList<qint64>{3}));
    EXPECT_EQ(ids(searchTodoItems(kRows, QStringLiteral("装订"))), (QList<qint64>{4}));
}

TEST(TaskLineSearch, theTimeTextIsNotSearched)
{
    EXPECT_TRUE(searchTodoItems(kRows, QStringLiteral("截止")).isEmpty());
}

TEST(TaskLineSearch, aBlankQueryKeepsEveryRow)
{
    EXPECT_EQ(searchTodoItems(kRows, QStringLiteral("   ")), kRows);
}

TEST(TaskLineSearch, timelineGroupsKeepTheirTitleAndEmptiedGroupsGo)
{
    const QList<TimelineGroupData> groups{
        {TimelineBucket::overdue, {kRows[0]}, QStringLiteral("已超期")},
        {TimelineBucket::today, {kRows[1], kRows[2]}, QStringLiteral("今天 · 05-15 周三")},
    };
    const QList<TimelineGroupData> found = searchTimelineGroups(groups, QStringLiteral("汛期"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].bucket, TimelineBucket::today);
    EXPECT_EQ(found[0].title, QStringLiteral("今天 · 05-15 周三"));
    EXPECT_EQ(ids(found[0].items), (QList<qint64>{3}));
}

}  // namespace

namespace {

// The index gives the rows of the plain search for every query, also after a row's texts
// changed under the same id (its old texts must not be searched any more).
TEST(LineSearchIndexTest, givesThePlainSearchsRowsAndFollowsChangedTexts)
{
    LineSearchIndex index;
    const QStringList queries{QStringLiteral("  quarterly "), QStringLiteral("会议"), QStringLiteral("雨具"),
                              QStringLiteral("装订"), QStringLiteral("截止"), QStringLiteral("   "),
                              QStringLiteral("办公室\n带上"), QStringLiteral("检查")};
    QList<TaskLineItem> rows = kRows;
    for (int round = 0; round < 2; ++round) {
        const QList<TimelineGroupData> groups{{TimelineBucket::overdue, {rows[0], rows[1]}, QStringLiteral("已超期")},
                                              {TimelineBucket::later, {rows[2], rows[3]}, QStringLiteral("明天及后续")}};
        for (const QString &query : queries) {
            SCOPED_TRACE(query.toStdString());
            EXPECT_EQ(index.searchTodo(rows, query), searchTodoItems(rows, query));
            EXPECT_EQ(index.searchTimeline(groups, query), searchTimelineGroups(groups, query));
        }
        // The same ids with other texts.
        rows[1].title = QStringLiteral("汛期检查准备");
        rows[2].parts = {part(QStringLiteral(" · 综合科"))};
        rows[3].checklistText = std::nullopt;
    }
    EXPECT_EQ(ids(index.searchTodo(rows, QStringLiteral("雨具"))), QList<qint64>());
    EXPECT_EQ(ids(index.searchTodo(rows, QStringLiteral("汛期"))), (QList<qint64>{2, 3}));
}

}  // namespace
