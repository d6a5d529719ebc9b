/*
 * Exercises the typed layer over the tasks table from companion to SQL row to Task and back,
 * against a real database opened by the shared fixture. A TasksCompanion carries column values
 * that are absent, null or given; insertRow and updateRows turn it into SQL, and readTask turns
 * the stored row into a Task for checking. The tests pin three rules: what the database fills in,
 * which missing or null fields are refused, and how a Task copies, moves and prints. Dates are
 * stored in whole seconds, while JSON gives them in milliseconds.
 */
#include "core/db/tasks_table.h"
#include "tables_fixture.h"

namespace {

const QDateTime kAssigned = QDateTime::fromSecsSinceEpoch(1709602200);  // 2024-03-05 09:30 in Shanghai

class TasksTableTest : public TablesTest
{
protected:
    // Gives just the fields that have no default, so a test can set one more column and know that
    // the rest comes from the table. The deadline is two days later: 1709602200 + 172800 =
    // 1709775000.
    TasksCompanion required(const QString &name = QStringLiteral("报送材料"))
    {
        return TasksCompanion::insert(name, TaskSource::document, kAssigned, kAssigned.addDays(2), TaskStatus::progress,
                                      TaskPriority::mid);
    }

    // Dereferences the result unchecked, so the id must belong to a stored row, as one returned by
    // insertRow does.
    Task readTask(qint64 id) { return *selectRow<TasksTable>(db, QStringLiteral("WHERE id = ?"), {id}); }
};

}  // namespace

TEST_F(TasksTableTest, AnInsertWithTheSixRequiredFieldsTakesTheColumnDefaults)
{
    // Must be made before the insert: the two timestamps are left to the insert and are then
    // expected to fall inside this window.
    const SecondsWindow window;
    const Task task = readTask(insertRow(db, required()));
    EXPECT_GT(task.id(), 0);
    EXPECT_EQ(task.name(), QStringLiteral("报送材料"));
    EXPECT_EQ(task.category(), QStringLiteral("任务"));
    EXPECT_EQ(task.source(), TaskSource::document);
    EXPECT_EQ(task.assignDate(), kAssigned);
    EXPECT_EQ(task.deadline(), kAssigned.addDays(2));
    // Qt compares a null and an empty QString as equal, so this holds for either of them.
    for (const QString &empty : {task.assigner(), task.remark(), task.workSummary(), task.code()})
        EXPECT_EQ(empty, QString());
    EXPECT_EQ(task.partners(), QStringLiteral("[]"));
    EXPECT_EQ(task.stages(), QStringLiteral("[]"));
    EXPECT_EQ(task.progress(), 0);
    EXPECT_EQ(task.status(), TaskStatus::progress);
    EXPECT_EQ(task.priority(), TaskPriority::mid);
    // These six columns are nullable and have no value here, unlike the text columns above, which
    // are never null.
    EXPECT_FALSE(task.checklist());
    EXPECT_FALSE(task.department());
    EXPECT_FALSE(task.deletedAt());
    EXPECT_FALSE(task.completedAt());
    EXPECT_FALSE(task.repeatRule());
    EXPECT_FALSE(task.repeatCount());
    EXPECT_TRUE(window.contains(task.createdAt()));
    EXPECT_TRUE(window.contains(task.updatedAt()));
}

TEST_F(TasksTableTest, ADeadlineWithMillisecondsIsStoredAsWholeSecondsAndReadAsLocalTime)
{
    auto insert = required();
    // The last three digits are milliseconds: 1709809230789 is stored as 1709809230. They are cut
    // off, since rounding would give 1709809231.
    insert.deadline = QDateTime::fromMSecsSinceEpoch(1709809230789);
    const qint64 id = insertRow(db, insert);
    // Reads the raw column past the typed layer. It needs no WHERE because the table holds a
    // single row.
    EXPECT_EQ(db.selectOne(QStringLiteral("SELECT deadline FROM tasks"))->integer(QStringLiteral("deadline")),
              1709809230);
    const Task task = readTask(id);
    EXPECT_EQ(task.deadline(), QDateTime::fromSecsSinceEpoch(1709809230));
    // Checked apart from the value, because QDateTime equality compares the moment and ignores the
    // time spec.
    EXPECT_EQ(task.deadline().timeSpec(), Qt::LocalTime);
    // JSON multiplies the stored seconds by 1000, so the lost 789 milliseconds do not come back.
    EXPECT_EQ(task.toJson()["deadline"], 1709809230000);
}

TEST_F(TasksTableTest, AnInsertLackingTheDeadlineIsRefusedNamingItAndLeavesTheTableUnchanged)
{
    // One good row goes in first, so that the final count of 1 shows the refused insert neither
    // added nor removed anything.
    insertRow(db, required());
    // The deadline is simply not named, which leaves it absent rather than null. Designated
    // initializers must follow the order in which the members are declared.
    const TasksCompanion insert{.name = QStringLiteral("second"),
                                .source = TaskSource::oral,
                                .assignDate = kAssigned,
                                .status = TaskStatus::progress,
                                .priority = TaskPriority::low};
    try {
        insertRow(db, insert);
        FAIL() << "the insert was accepted";
    } catch (const DataError &error) {
        EXPECT_EQ(error.fields(), QStringList{QStringLiteral("deadline")});
        // The message names the field as well, so a log line is enough to tell what was missing.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("deadline")));
    }
    EXPECT_EQ(rowCount(QStringLiteral("tasks")), 1);
}

TEST_F(TasksTableTest, APartialUpdateWritesOnlyItsPresentColumnsAndRefusesNullsInNotNullOnes)
{
    const qint64 id = insertRow(db, required());
    const Task before = readTask(id);
    const QDateTime done = QDateTime::fromSecsSinceEpoch(1709900000);
    // The result is the number of rows matched by the condition.
    EXPECT_EQ(
        updateRows(db, TasksCompanion{.status = TaskStatus::done, .completedAt = done}, QStringLiteral("id = ?"), {id}),
        1);
    // Comparing whole tasks instead of two fields also catches a change to a column that the
    // companion did not give.
    EXPECT_EQ(readTask(id), before.copyWith({.status = TaskStatus::done, .completedAt = done}));

    // A present null is different from an absent value: it asks for NULL to be written. For name
    // the typed layer refuses it with a DataError.
    EXPECT_THROW(updateRows(db, TasksCompanion{.name = ColumnValue<QString>::null()}, QStringLiteral("id = ?"), {id}),
                 DataError);
    // The enumeration columns are left to the database, which refuses the NULL itself.
    EXPECT_THROW(
        updateRows(db, TasksCompanion{.priority = ColumnValue<TaskPriority>::null()}, QStringLiteral("id = ?"), {id}),
        SqlError);
    EXPECT_EQ(readTask(id).name(), before.name());
}

TEST_F(TasksTableTest, CopyWithKeepsOmittedFieldsAndAPresentNullClearsANullableOne)
{
    // Both nullable fields get a value first; otherwise a cleared field could not be told from one
    // that was never set.
    auto insert = required();
    insert.checklist = QStringLiteral("[{\"id\":\"c1\",\"text\":\"a\",\"done\":false}]");
    insert.department = QStringLiteral("办公室");
    const Task task = readTask(insertRow(db, insert));

    EXPECT_EQ(task.copyWith({}), task);
    // Only checklist is given, as a present null, so it is cleared while department keeps its
    // text.
    const Task cleared = task.copyWith({.checklist = ColumnValue<QString>::null()});
    EXPECT_FALSE(cleared.checklist());
    EXPECT_EQ(cleared.department(), task.department());
    EXPECT_NE(cleared, task);

    // A default-constructed ColumnValue is absent, so naming department this way has the same
    // effect as leaving it out.
    const Task renamed = task.copyWith({.name = QStringLiteral("新标题"), .department = ColumnValue<QString>()});
    EXPECT_EQ(renamed.name(), QStringLiteral("新标题"));
    EXPECT_EQ(renamed.department(), task.department());
    EXPECT_EQ(renamed.checklist(), task.checklist());

    // copyWith checks the result as well: a null in a required field throws and names the field,
    // so no task without a deadline can come into being.
    try {
        task.copyWith({.deadline = ColumnValue<QDateTime>::null()});
        FAIL() << "a task without a deadline was made";
    } catch (const DataError &error) {
        EXPECT_EQ(error.fields(), QStringList{QStringLiteral("deadline")});
    }
}

TEST_F(TasksTableTest, CopiesShareTheFieldsAChangedCopyHasItsOwnAndATaskMovedFromStillReads)
{
    const Task task = readTask(insertRow(db, required()));
    // Not const, because it is moved from and assigned to again below.
    Task copy = task;
    EXPECT_TRUE(copy.sharesFieldsWith(task));
    EXPECT_EQ(copy, task);

    // A change gives the new task its own fields. The two tasks that still share theirs must keep
    // the old name.
    const Task renamed = copy.copyWith({.name = QStringLiteral("新标题")});
    EXPECT_FALSE(renamed.sharesFieldsWith(task));
    EXPECT_EQ(task.name(), QStringLiteral("报送材料"));
    EXPECT_EQ(copy.name(), QStringLiteral("报送材料"));

    // Lists move their tasks around; a task left behind by a move is still a whole task.
    Task moved = std::move(copy);
    EXPECT_EQ(moved, task);
    EXPECT_EQ(copy.name(), task.name());  // NOLINT(bugprone-use-after-move)
    // Covers move assignment too, after move construction above; again the source must stay
    // readable.
    copy = std::move(moved);
    EXPECT_EQ(moved.id(), task.id());  // NOLINT(bugprone-use-after-move)
}

TEST_F(TasksTableTest, TheColumnMapLeavesOutNullNullableColumnsOnlyWhenAsked)
{
    const Task task = readTask(insertRow(db, required()));
    const SqlRow all = task.toColumns();
    const SqlRow withoutNulls = task.toColumns(true);
    // All 23 columns are listed by default, nulls included. The six nullable ones are unset here,
    // so leaving them out gives 23 - 6 = 17.
    EXPECT_EQ(all.size(), 23);
    EXPECT_EQ(withoutNulls.size(), 17);
    for (const char *nullable :
         {"checklist", "department", "deleted_at", "completed_at", "repeat_rule", "repeat_count"}) {
        EXPECT_TRUE(all.isNull(QString::fromUtf8(nullable))) << nullable;
        EXPECT_FALSE(withoutNulls.contains(QString::fromUtf8(nullable))) << nullable;
    }
    EXPECT_EQ(all.text(QStringLiteral("source")), QStringLiteral("document"));
    EXPECT_EQ(all.text(QStringLiteral("priority")), QStringLiteral("mid"));
    // The column map holds what SQL stores: enumerations as their names and dates in seconds, not
    // the milliseconds of the JSON form.
    EXPECT_EQ(all.integer(QStringLiteral("assign_date")), 1709602200);
}

TEST_F(TasksTableTest, JsonAndTextFormsListEveryFieldInColumnOrder)
{
    auto insert = required(QStringLiteral("周报"));
    // The id and both timestamps are fixed, since values chosen at insert time would make the
    // exact text below differ from run to run.
    insert.id = 9;
    insert.createdAt = kAssigned;
    insert.updatedAt = kAssigned;
    insert.repeatCount = 2;
    const Task task = readTask(insertRow(db, insert));
    // Comparing the dumped text checks the order of the keys as well as their values. An unset
    // nullable field appears as null, an empty text as "".
    EXPECT_EQ(task.toJson().dump(),
              "{\"id\":9,\"name\":\"周报\",\"category\":\"任务\",\"source\":\"document\","
              "\"assignDate\":1709602200000,\"deadline\":1709775000000,\"assigner\":\"\",\"partners\":\"[]\","
              "\"stages\":\"[]\",\"checklist\":null,\"status\":\"progress\",\"priority\":\"mid\",\"remark\":\"\","
              "\"workSummary\":\"\",\"progress\":0,\"code\":\"\",\"department\":null,\"deletedAt\":null,"
              "\"createdAt\":1709602200000,\"updatedAt\":1709602200000,\"completedAt\":null,\"repeatRule\":null,"
              "\"repeatCount\":2}");
    EXPECT_TRUE(
        task.toString().startsWith(QStringLiteral("Task(id: 9, name: 周报, category: 任务, source: document, ")))
        << task.toString().toStdString();
    EXPECT_TRUE(task.toString().endsWith(QStringLiteral(", completedAt: null, repeatRule: null, repeatCount: 2)")));

    // Holds all three states at once: name has a value, checklist is a present null, and the rest
    // are absent. Each prints differently.
    const TasksCompanion partial{.name = QStringLiteral("x"), .checklist = ColumnValue<QString>::null()};
    EXPECT_EQ(partial.toString(),
              QStringLiteral("TasksCompanion(id: ColumnValue.absent(), name: ColumnValue(x), category: "
                             "ColumnValue.absent(), source: ColumnValue.absent(), assignDate: ColumnValue.absent(), "
                             "deadline: ColumnValue.absent(), assigner: ColumnValue.absent(), partners: "
                             "ColumnValue.absent(), stages: ColumnValue.absent(), checklist: ColumnValue(null), "
                             "status: ColumnValue.absent(), priority: ColumnValue.absent(), remark: "
                             "ColumnValue.absent(), workSummary: ColumnValue.absent(), progress: ColumnValue.absent(), "
                             "code: ColumnValue.absent(), department: ColumnValue.absent(), deletedAt: "
                             "ColumnValue.absent(), createdAt: ColumnValue.absent(), updatedAt: ColumnValue.absent(), "
                             "completedAt: ColumnValue.absent(), repeatRule: ColumnValue.absent(), repeatCount: "
                             "ColumnValue.absent())"));
}

TEST(TasksCompanion, TheInsertFactoryMakesExactlyTheRequiredColumnsPresent)
{
    // Needs no database. The deadline equals the assign date, which the factory accepts.
    const TasksCompanion insert = TasksCompanion::insert(QStringLiteral("n"), TaskSource::wechat, kAssigned, kAssigned,
                                                         TaskStatus::overdue, TaskPriority::low);
    // Absent columns do not appear in the map at all, so the list of names shows exactly what an
    // INSERT would mention.
    EXPECT_EQ(insert.toColumns().names(),
              QStringList({"name", "source", "assign_date", "deadline", "status", "priority"}));
    EXPECT_EQ(insert.toColumns().text(QStringLiteral("status")), QStringLiteral("overdue"));
    EXPECT_TRUE(TasksCompanion{}.toColumns().isEmpty());
}
