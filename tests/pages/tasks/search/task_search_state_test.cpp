// The global search's state without a window: the results are those of the plain search
// functions, a typed query waits for the pause, and a change of the rows updates the result
// list in place (the rows that stay keep their place and their delegates).
#include "pages/tasks/search/task_search_state.h"

#include "core/tasks/task_search.h"
#include "providers/task_row_changes.h"
#include "support/qt_printers.h"
#include "support/task_rows.h"
#include "support/wait_for.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace {

const std::vector<Task> kSearchTasks{
    taskRow({.id = 1, .name = u8("汛期检查"), .deadline = localAt("2026-03-09 09:00")}),
    taskRow({.id = 2, .name = u8("周例会"), .category = u8("会议"), .deadline = localAt("2026-03-04 09:00")}),
    taskRow({.id = 3,
             .name = u8("整理档案"),
             .deadline = localAt("2026-03-06 09:00"),
             .checklist = QStringLiteral(R"([{"id":"c1","text":"扫描汛期材料","done":false}])")}),
    taskRow(
        {.id = 4, .name = u8("Quarterly Report"), .deadline = localAt("2026-03-05 09:00"), .remark = u8("带上雨具")}),
};

const std::vector<Attachment> kSearchFiles{
    attachmentRow({.id = 2, .name = u8("汛期预案.pdf")}),
    attachmentRow({.id = 7, .name = u8("名单.xlsx"), .tags = QStringLiteral(R"(["汛期","上级"])")}),
    attachmentRow({.id = 8, .taskId = 1, .name = u8("汛期照片.jpg")}),
};

QList<qint64> searchIdsOf(const QList<SearchResultLine> &lines, bool tasks)
{
    QList<qint64> ids;
    for (const SearchResultLine &line : lines) {
        if (line.isTask == tasks)
            ids << line.id;
    }
    return ids;
}

template<class Row>
QList<qint64> rowIdsOf(const std::vector<Row> &rows)
{
    QList<qint64> ids;
    for (const Row &row : rows)
        ids << row.id();
    return ids;
}

TEST(TaskSearchStateTest, typedQueriesGiveThePlainSearchsResultsAfterThePause)
{
    TaskSearchState state;
    state.setTasks(kSearchTasks);
    state.setAttachments(kSearchFiles);
    // A blank query lists every task by deadline and no file.
    EXPECT_EQ(searchIdsOf(state.results()->lines(), true), rowIdsOf(filterTasksByKeyword(kSearchTasks, QString())));
    EXPECT_TRUE(state.queryBlank());

    for (const QString &query : {u8(" 汛期 "), u8("QUARTERLY"), u8("会议"), u8("雨具"), u8("上级"), u8("没有")}) {
        SCOPED_TRACE(query.toStdString());
        QSignalSpy applied(&state, &TaskSearchState::resultsChanged);
        state.setQuery(query);
        EXPECT_EQ(state.query(), query);
        // Nothing changes while the typing may go on.
        EXPECT_EQ(applied.count(), 0);
        ASSERT_TRUE(spinUntil([&applied] { return applied.count() > 0; }));
        EXPECT_EQ(searchIdsOf(state.results()->lines(), true), rowIdsOf(filterTasksByKeyword(kSearchTasks, query)));
        EXPECT_EQ(searchIdsOf(state.results()->lines(), false), rowIdsOf(filterCabinetFiles(kSearchFiles, query)));
        EXPECT_EQ(state.taskCount() + state.fileCount(), state.resultCount());
        EXPECT_FALSE(state.queryBlank());
    }
    EXPECT_EQ(state.emptyText(), u8("没有匹配「没有」的内容"));
    EXPECT_EQ(state.resultCount(), 0);
}

TEST(TaskSearchStateTest, aChangedRowIsUpdatedInPlaceAndFoundByItsNewTexts)
{
    TaskSearchState state;
    state.setTasks(kSearchTasks);
    state.setAttachments(kSearchFiles);
    state.setQuery(u8("汛期"));
    state.applyQuery();
    const QList<SearchResultLine> before = state.results()->lines();
    ASSERT_EQ(searchIdsOf(before, true), (QList<qint64>{3, 1}));

    QSignalSpy resets(state.results(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(state.results(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(state.results(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(state.results(), &QAbstractItemModel::dataChanged);
    // Task 1 is renamed (still matching) and completed; its row stays where it was.
    std::vector<Task> next = kSearchTasks;
    next[0] = next[0].copyWith({.name = u8("汛期检查（复查）"), .status = TaskStatus::done});
    state.setTasks(next);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    const int row = changed.first().at(0).value<QModelIndex>().row();
    EXPECT_EQ(row, 1);
    EXPECT_EQ(state.results()->lines()[row].name, u8("汛期检查（复查）"));
    EXPECT_EQ(state.results()->lines()[row].status, QStringLiteral("done"));
    EXPECT_EQ(state.results()->lines()[row].statusLabel, u8("已办结"));

    // Task 4's remark now holds the query: one row is inserted, the others stay.
    next[3] = next[3].copyWith({.remark = u8("汛期前报送")});
    state.setTasks(next);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(searchIdsOf(state.results()->lines(), true), (QList<qint64>{4, 3, 1}));

    // Task 3's checklist no longer mentions it: its row goes.
    next[2] = next[2].copyWith({.checklist = QStringLiteral("[]")});
    state.setTasks(next);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(searchIdsOf(state.results()->lines(), true), (QList<qint64>{4, 1}));
    EXPECT_EQ(searchIdsOf(state.results()->lines(), false), (QList<qint64>{2, 7}));
}

// Many tasks and files whose names hold numbers, so that each key changes the results in many
// places at once.
std::vector<Task> manySearchTasks(int count, const QString &renamedSuffix = QString())
{
    std::vector<Task> tasks;
    for (int i = 1; i <= count; ++i) {
        const QString name = (i % 7 == 0 ? QStringLiteral("Report %1") : u8("第%1号 汛期检查")).arg(i);
        tasks.push_back(taskRow({.id = i,
                                 .name = i % 5 == 0 && !renamedSuffix.isEmpty() ? name + renamedSuffix : name,
                                 .deadline = localAt("2026-03-01 09:00").addSecs(3600 * ((i * 37) % 500))}));
    }
    return tasks;
}

std::vector<Attachment> manySearchFiles(int count)
{
    std::vector<Attachment> files;
    for (int i = 1; i <= count; ++i)
        files.push_back(attachmentRow({.id = i,
                                       .name = u8("材料%1.pdf").arg(i),
                                       .tags = i % 9 == 0 ? QStringLiteral(R"(["汛期"])") : QStringLiteral("[]")}));
    return files;
}

// The many tasks after a task was added, one renamed, two deleted and one completed, each
// touching rows that "1" and "12" find.
std::vector<Task> manySearchTasksChanged(int count)
{
    std::vector<Task> tasks;
    for (const Task &task : manySearchTasks(count)) {
        if (task.id() == 12 || task.id() == 120)
            continue;
        if (task.id() == 3)
            tasks.push_back(task.copyWith({.name = u8("第3号 改到12日")}));
        else if (task.id() == 112)
            tasks.push_back(task.copyWith({.status = TaskStatus::done}));
        else
            tasks.push_back(task);
    }
    tasks.push_back(taskRow({.id = 1000, .name = u8("新增 12 号"), .deadline = localAt("2026-03-02 09:00")}));
    return tasks;
}

// The many tasks with every eleventh one's deadline moved days earlier or later, past others.
std::vector<Task> manySearchTasksMoved(int count)
{
    std::vector<Task> tasks;
    for (const Task &task : manySearchTasks(count)) {
        tasks.push_back(task.id() % 11 == 0
                            ? task.copyWith({.deadline = task.deadline().addDays(task.id() % 2 == 0 ? -6 : 9)})
                            : task);
    }
    return tasks;
}

// The many files after one was renamed, one removed and one added.
std::vector<Attachment> manySearchFilesChanged(int count)
{
    std::vector<Attachment> files;
    for (const Attachment &file : manySearchFiles(count)) {
        if (file.id() == 112)
            continue;
        files.push_back(file.id() == 5 ? file.copyWith({.name = u8("材料12 改.pdf")}) : file);
    }
    files.push_back(attachmentRow({.id = 900, .name = u8("新 12.pdf")}));
    return files;
}

// Keys typed one after another, some faster than the pause and some deleted again, over
// tasks and files that change between them: once the pause is over, the results are those
// of the plain search of the text in the field, row for row, and the model reached them
// without a reset.
TEST(TaskSearchStateTest, resultsAfterQuickTypingAndDataChangesEqualThePlainSearch)
{
    const struct
    {
        const char *what;
        QStringList typed;
        // The rows written before the keys, if any.
        std::optional<std::vector<Task>> tasks;
        std::optional<std::vector<Attachment>> files;
    } steps[] = {
        {"one key", {QStringLiteral("1")}, {}, {}},
        {"a second key", {QStringLiteral("12")}, {}, {}},
        {"typed and deleted within the pause",
         {QStringLiteral("123"), QStringLiteral("1234"), QStringLiteral("123")},
         {},
         {}},
        {"deleted to one key", {QStringLiteral("1")}, {}, {}},
        {"another case", {QStringLiteral("rEpOrT 1")}, {}, {}},
        {"Chinese", {u8("汛"), u8("汛期")}, {}, {}},
        {"tasks renamed and removed, files added",
         {u8("汛期")},
         manySearchTasks(250, u8("（复查）")),
         manySearchFiles(400)},
        {"the new texts", {u8("复查")}, {}, {}},
        {"cleared", {QStringLiteral("复"), QString()}, {}, {}},
        {"blank but spaces", {QStringLiteral("  ")}, manySearchTasks(300), {}},
        {"a file tag", {QStringLiteral("汛期")}, {}, {}},
        {"one key again", {QStringLiteral("1")}, {}, {}},
        {"typed on", {QStringLiteral("12")}, {}, {}},
        {"back to a text found before", {QStringLiteral("1")}, {}, {}},
        {"typed on again", {QStringLiteral("12")}, {}, {}},
        {"a task added, renamed, deleted and completed under the same text",
         {QStringLiteral("12")},
         manySearchTasksChanged(300),
         {}},
        {"shortened to a text found before the tasks changed", {QStringLiteral("1")}, {}, {}},
        {"files added, renamed and removed under the same text",
         {QStringLiteral("1")},
         {},
         manySearchFilesChanged(300)},
        {"typed on after the files changed", {QStringLiteral("12")}, {}, {}},
        {"replaced by another text", {u8("改")}, {}, {}},
        {"the tasks back as they were, typed on", {u8("改到")}, manySearchTasks(300), {}},
        {"cleared after the changes", {QString()}, {}, {}},
        {"blank after the tasks changed again", {QString()}, manySearchTasksChanged(300), {}},
        {"deadlines moved past other tasks", {u8("汛期")}, manySearchTasksMoved(300), {}},
        {"blank after the deadlines moved back", {QString()}, manySearchTasks(300), {}},
    };
    // Each change of the tasks given whole, and given with the ids of the tasks it changed
    // (as the live list tells them), which only those rows are prepared again from.
    for (const bool told : {false, true}) {
        SCOPED_TRACE(told ? "changed tasks told" : "tasks given whole");
        std::vector<Task> tasks = manySearchTasks(300);
        std::vector<Attachment> files = manySearchFiles(300);
        TaskSearchState state;
        TaskSearchState reference;
        state.setTasks(tasks);
        state.setAttachments(files);
        QSignalSpy resets(state.results(), &QAbstractItemModel::modelReset);
        QString applied;
        for (const auto &step : steps) {
            SCOPED_TRACE(step.what);
            if (step.tasks) {
                const std::vector<Task> before = std::exchange(tasks, *step.tasks);
                if (told)
                    state.setTasks(tasks, changedRowIds(before, tasks));
                else
                    state.setTasks(tasks);
            }
            if (step.files) {
                files = *step.files;
                state.setAttachments(files);
            }
            QSignalSpy results(&state, &TaskSearchState::resultsChanged);
            for (const QString &text : step.typed)
                state.setQuery(text);
            const QString query = step.typed.last();
            // A text that ends as the one applied before has nothing left to apply.
            if (query != applied) {
                ASSERT_TRUE(spinUntil([&results] { return results.count() > 0; }));
            }
            applied = query;
            EXPECT_EQ(searchIdsOf(state.results()->lines(), true), rowIdsOf(filterTasksByKeyword(tasks, query)));
            EXPECT_EQ(searchIdsOf(state.results()->lines(), false),
                      query.trimmed().isEmpty() ? QList<qint64>() : rowIdsOf(filterCabinetFiles(files, query)));
            // What a view reads row by row is the same list.
            QList<qint64> shown;
            for (int row = 0; row < state.results()->rowCount(); ++row)
                shown << state.results()->data(state.results()->index(row), SearchResultsModel::IdRole).toLongLong();
            EXPECT_EQ(shown,
                      searchIdsOf(state.results()->lines(), true) + searchIdsOf(state.results()->lines(), false));
            // Every line's texts are those of a search given each list whole.
            reference.setTasks(tasks);
            reference.setAttachments(files);
            reference.setQuery(query);
            reference.applyQuery();
            EXPECT_TRUE(state.results()->lines() == reference.results()->lines());
        }
        EXPECT_EQ(resets.count(), 0);
    }
}

}  // namespace
