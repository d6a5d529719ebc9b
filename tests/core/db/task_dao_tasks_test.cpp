/*
 * Checks what TaskDao stores and returns: reads, status changes, edits, postponing, restoring,
 * bulk moves, watches and overlapping calls. The usual path is to add rows stamped kEarlier, call
 * the DAO with the clock at a known time, then read the rows back and compare values, status and
 * update time. Two rules recur: a task counts as overdue only once its due day is over, and a done
 * task stays done when its deadline is changed or it is restored. Calls on id 999, which has no
 * row, must neither fail nor create one.
 */
#include "task_dao_tasks_fixture.h"
#include "core/rules/work_categories.h"
#include "support/stream_recorder.h"

// ---- Reads --------------------------------------------------------------------------------

TEST_F(TaskDaoTasksTest, ReadsTellLiveTasksFromTheRecycleBin)
{
    // One of the three rows is in the recycle bin, so getAllTasks gives 3 and getActiveTasks gives
    // 2, while getById still finds the binned row.
    const qint64 live = add(sample(QStringLiteral("live")));
    const qint64 binned = add([](TasksCompanion &t) { t.deletedAt = kEarlier; });
    add(sample(QStringLiteral("another")));

    EXPECT_EQ(waitFor(dao.getAllTasks()).size(), 3u);
    const std::vector<Task> active = waitFor(dao.getActiveTasks());
    EXPECT_EQ(active.size(), 2u);
    for (const Task &t : active)
        EXPECT_NE(t.id(), binned);
    EXPECT_EQ(task(binned).deletedAt(), kEarlier);
    EXPECT_EQ(task(live).name(), QStringLiteral("live"));
    EXPECT_FALSE(exists(999));
}

// ---- Status changes -----------------------------------------------------------------------

namespace {

// One completion of a repeating task: the stored rule, deadline and repeat count, the time it is
// completed, and the deadline and status expected afterwards. A count of nullopt stands for a task
// that has not repeated yet and is counted on from 0.
struct RepeatCase
{
    const char *rule;
    QDateTime deadline;
    std::optional<qint64> count;
    QDateTime now;
    QDateTime nextDeadline;
    TaskStatus status;
};

// GoogleTest finds this overload through the argument's type and uses it to print the parameter in
// test listings and failures, instead of dumping the struct's bytes.
void PrintTo(const RepeatCase &c, std::ostream *os)
{
    *os << c.rule << " task due " << c.deadline.toString(Qt::ISODate).toStdString() << ", done at "
        << c.now.toString(Qt::ISODate).toStdString();
}

class RepeatingDoneTest : public TaskDaoTasksTest, public ::testing::WithParamInterface<RepeatCase>
{};

}  // namespace

// Completing a task that repeats does not leave it done: the same row gets the next deadline, a
// count one higher and no completion time. In these cases the deadline moves one step on from the
// stored deadline, not from the moment of completion.
TEST_P(RepeatingDoneTest, CompletingARepeatingTaskMovesItToItsNextOccurrence)
{
    const RepeatCase &c = GetParam();
    // The row starts as overdue with a completion time, so the checks below can tell that the call
    // really rewrote the status and cleared completedAt. Values already matching the outcome would
    // prove nothing.
    const qint64 id = add([&](TasksCompanion &t) {
        t.repeatRule = QString::fromUtf8(c.rule);
        t.repeatCount = c.count;
        t.deadline = c.deadline;
        t.status = TaskStatus::overdue;
        t.completedAt = kEarlier;
    });

    // The time before the call is needed for the monthly case, which is completed on 20 January,
    // earlier than the row's own stamp. Its new stamp is therefore one second after the old one, 1
    // May 08:00:01; the other cases are stamped with c.now.
    const QDateTime before = task(id).updatedAt();
    waitFor(dao.updateStatus(id, TaskStatus::done, c.now));

    const Task t = task(id);
    EXPECT_EQ(t.deadline(), c.nextDeadline);
    EXPECT_EQ(t.status(), c.status);
    // A null count becomes 1, 4 becomes 5 and 1 becomes 2.
    EXPECT_EQ(t.repeatCount(), c.count.value_or(0) + 1);
    EXPECT_FALSE(t.completedAt());
    // An edit never carries an earlier time than the version it replaces.
    EXPECT_EQ(t.updatedAt(), std::max(c.now, before.addSecs(1)));
    EXPECT_EQ(t.repeatRule(), QString::fromUtf8(c.rule));
}

// The monthly case starts on 31 January and lands on 29 February, the last day of that month in
// 2024, with the hour kept. The workdays case starts on Friday 17 May and skips the weekend to
// Monday 20 May, keeping 23:59:59.
INSTANTIATE_TEST_SUITE_P(
    Rules, RepeatingDoneTest,
    ::testing::Values(
        // Last Monday's weekly task lands on this Monday, already past on Wednesday.
        RepeatCase{"weekly", at(2024, 5, 6, 18), std::nullopt, kNow, at(2024, 5, 13, 18), TaskStatus::overdue},
        // On that Monday itself, after 18:00, it is due today: not overdue.
        RepeatCase{"weekly", at(2024, 5, 6, 18), std::nullopt, at(2024, 5, 13, 20), at(2024, 5, 13, 18),
                   TaskStatus::progress},
        RepeatCase{"monthly", at(2024, 1, 31, 9), 4, at(2024, 1, 20, 9), at(2024, 2, 29, 9), TaskStatus::progress},
        RepeatCase{"workdays", at(2024, 5, 17, 23, 59, 59), 1, kNow, at(2024, 5, 20, 23, 59, 59),
                   TaskStatus::progress}));

// Without a rule it knows, the DAO treats the task as one that does not repeat: status and
// completion time are written, while the deadline and the repeat count stay as they were.
TEST_F(TaskDaoTasksTest, CompletingATaskWhoseRepeatTextNamesNoRuleMarksItDone)
{
    // Covers a null column, a null string, a rule name in the wrong case and an unknown word.
    // "Weekly" counts as no rule although "weekly" is one, so the match is case-sensitive.
    for (const std::optional<QString> &rule :
         {std::optional<QString>(), std::optional<QString>(QString()), std::optional<QString>(QStringLiteral("Weekly")),
          std::optional<QString>(QStringLiteral("fortnightly"))}) {
        const qint64 id = add([&](TasksCompanion &t) {
            t.repeatRule = rule;
            t.repeatCount = 2;
        });
        // No time is passed here, so both stamps checked below must come from the DAO's clock,
        // which stands at kNow.
        waitFor(dao.updateStatus(id, TaskStatus::done));
        const Task t = task(id);
        EXPECT_EQ(t.status(), TaskStatus::done) << rule.value_or(QStringLiteral("(null)")).toStdString();
        EXPECT_EQ(t.completedAt(), kNow);
        EXPECT_EQ(t.updatedAt(), kNow);
        EXPECT_EQ(t.deadline(), sample().deadline.value());
        EXPECT_EQ(t.repeatCount(), 2);
    }
}

// The tasks repeat daily, yet their deadline must not move: only a change to done advances a
// repeating task.
TEST_F(TaskDaoTasksTest, ReopeningOrMarkingOverdueClearsTheCompletionTime)
{
    for (TaskStatus status : {TaskStatus::progress, TaskStatus::overdue}) {
        const qint64 id = add([](TasksCompanion &t) {
            t.status = TaskStatus::done;
            t.completedAt = kEarlier;
            t.repeatRule = QStringLiteral("daily");
        });
        // One minute ahead of the clock, so the check on updatedAt can tell the time passed in
        // from the clock's own time.
        const QDateTime when = kNow.addSecs(60);
        waitFor(dao.updateStatus(id, status, when));
        const Task t = task(id);
        EXPECT_EQ(t.status(), status);
        EXPECT_FALSE(t.completedAt());
        EXPECT_EQ(t.updatedAt(), when);
        EXPECT_EQ(t.deadline(), sample().deadline.value());
    }
    // An id without a row: nothing happens and nothing fails.
    waitFor(dao.updateStatus(999, TaskStatus::done));
    EXPECT_FALSE(exists(999));
}

namespace {

// A status handed to the DAO, a deadline, and the status that must end up in the row. Both the
// update test and the restore test use it, with the clock at 15 May 10:00.
struct DerivationCase
{
    TaskStatus given;
    QDateTime deadline;
    TaskStatus stored;
};

}  // namespace

TEST_F(TaskDaoTasksTest, UpdatingATaskDerivesItsStatusFromTheDeadline)
{
    // The comparison is by day, not by hour: a deadline at 08:00 today has passed but leaves the
    // task in progress, while one at 23:59:59 yesterday makes it overdue. An overdue task whose
    // deadline is later today goes back to progress, and done is kept on either side of today.
    const DerivationCase cases[] = {
        {TaskStatus::overdue, at(2024, 5, 15, 23), TaskStatus::progress},
        {TaskStatus::progress, at(2024, 5, 14, 23, 59, 59), TaskStatus::overdue},
        {TaskStatus::done, at(2024, 5, 14, 9), TaskStatus::done},
        {TaskStatus::done, at(2024, 5, 16, 9), TaskStatus::done},
        {TaskStatus::progress, at(2024, 5, 15, 8), TaskStatus::progress},
    };
    for (const DerivationCase &c : cases) {
        const Task stored = task(add(sample()));
        // Half a minute before the clock but after the row's own stamp, so the whole-row
        // comparison below also proves that updateTask stores the caller's time and not kNow.
        const QDateTime edited = kNow.addSecs(-30);
        // Fields left out of the companion keep the stored value, whereas ColumnValue::null()
        // explicitly writes null to the department. The remark's surrounding spaces must survive
        // the update.
        const Task changed = stored.copyWith(TasksCompanion{.name = QStringLiteral("改过"),
                                                            .deadline = c.deadline,
                                                            .status = c.given,
                                                            .remark = QStringLiteral(" 备注 "),
                                                            .department = ColumnValue<QString>::null(),
                                                            .updatedAt = edited,
                                                            .repeatRule = QStringLiteral("daily")});
        EXPECT_TRUE(waitFor(dao.updateTask(changed)));
        // Compares the entire row with what was sent, so the status is the one column the DAO may
        // alter.
        EXPECT_EQ(task(stored.id()), changed.copyWith(TasksCompanion{.status = c.stored}))
            << "given " << nameOf(c.given).toStdString() << " due " << c.deadline.toString().toStdString();
    }
    // The copy differs from a real row in its id alone; the update matches nothing and reports
    // false.
    const Task missing = task(add(sample())).copyWith(TasksCompanion{.id = 999});
    EXPECT_FALSE(waitFor(dao.updateTask(missing)));
}

TEST_F(TaskDaoTasksTest, AnEditOfSomeColumnsKeepsWhatAnotherWriterChangedMeanwhile)
{
    // The edit below carries no status. Its new deadline of 20 May is still ahead, so the stored
    // overdue must turn into progress all the same.
    const qint64 id = add([](TasksCompanion &t) { t.status = TaskStatus::overdue; });
    // Another writer (sync, the detail page) changes columns the edit does not carry.
    waitFor(dao.saveWorkSummary(id, QStringLiteral("同步来的小结")));
    // saveWorkSummary has just stamped the row with kNow, so this time is five seconds older than
    // the row's.
    const QDateTime edited = kNow.addSecs(-5);
    EXPECT_TRUE(waitFor(dao.updateTaskFields(
        id,
        TasksCompanion{.name = QStringLiteral("新名"), .deadline = at(2024, 5, 20, 23, 59, 59), .updatedAt = edited})));
    const Task stored = task(id);
    EXPECT_EQ(stored.name(), QStringLiteral("新名"));
    EXPECT_EQ(stored.workSummary(), QStringLiteral("同步来的小结"));
    EXPECT_EQ(stored.status(), TaskStatus::progress);
    EXPECT_EQ(stored.updatedAt(), kNow) << "an edit never goes back in time: the version it replaces was not sent, so "
                                           "it keeps that version's time";
    EXPECT_FALSE(waitFor(dao.updateTaskFields(999, TasksCompanion{.name = QStringLiteral("无")})));
}

// ---- Postpone and restore -----------------------------------------------------------------

TEST_F(TaskDaoTasksTest, PostponingMovesTheDeadlineAndKeepsADoneTaskDone)
{
    const qint64 done = add([](TasksCompanion &t) {
        t.status = TaskStatus::done;
        t.completedAt = kEarlier;
        t.deadline = at(2024, 5, 10, 18);
    });
    const qint64 overdue = add([](TasksCompanion &t) {
        t.status = TaskStatus::overdue;
        t.deadline = at(2024, 5, 10, 18);
    });
    const QDateTime changedAt = kNow.addSecs(5);

    // postponeTask takes no time argument, so the clock is moved between the two calls. The
    // different stamps on the two rows show that each call reads the clock when it is made.
    clock.setNow(changedAt);
    EXPECT_TRUE(waitFor(dao.postponeTask(done, at(2024, 5, 20, 18))));
    clock.setNow(kNow);
    EXPECT_TRUE(waitFor(dao.postponeTask(overdue, at(2024, 5, 20, 18))));
    EXPECT_FALSE(waitFor(dao.postponeTask(999, at(2024, 5, 20, 18))));

    const Task d = task(done);
    EXPECT_EQ(d.deadline(), at(2024, 5, 20, 18));
    EXPECT_EQ(d.status(), TaskStatus::done);
    EXPECT_EQ(d.completedAt(), kEarlier);
    EXPECT_EQ(d.updatedAt(), changedAt);
    const Task o = task(overdue);
    EXPECT_EQ(o.status(), TaskStatus::progress);
    EXPECT_EQ(o.updatedAt(), kNow);
    EXPECT_FALSE(exists(999));
}

TEST_F(TaskDaoTasksTest, RestoringATaskDerivesItsStatusAgain)
{
    // Today is 15 May, so a deadline on 12 May gives overdue, and one at 09:00 today gives
    // progress although that hour is gone. The done task stays done whatever its deadline.
    const DerivationCase cases[] = {
        // Its deadline passed while it lay in the recycle bin.
        {TaskStatus::progress, at(2024, 5, 12, 18), TaskStatus::overdue},
        {TaskStatus::done, at(2024, 5, 12, 18), TaskStatus::done},
        {TaskStatus::overdue, at(2024, 5, 15, 9), TaskStatus::progress},
    };
    for (const DerivationCase &c : cases) {
        const qint64 id = add([&](TasksCompanion &t) {
            t.status = c.given;
            t.deadline = c.deadline;
            t.deletedAt = kEarlier;
        });
        EXPECT_TRUE(waitFor(dao.restoreTask(id)));
        const Task t = task(id);
        EXPECT_EQ(t.status(), c.stored);
        EXPECT_FALSE(t.deletedAt());
        EXPECT_EQ(t.updatedAt(), kNow);
        EXPECT_EQ(t.deadline(), c.deadline);
    }
    EXPECT_FALSE(waitFor(dao.restoreTask(999)));
}

// ---- Setters and bulk changes -------------------------------------------------------------

TEST_F(TaskDaoTasksTest, SettersWriteTheirColumnAsPassedAndStampTheUpdateTime)
{
    // The second item has only blanks for its text. saveChecklist drops such items, so the stored
    // list must equal the first item alone.
    const QList<ChecklistItem> checklist{ChecklistItem(QStringLiteral("c1"), QStringLiteral("起草")),
                                         ChecklistItem(QStringLiteral("c2"), QStringLiteral("  "))};
    const QList<PartnerUnit> partners{PartnerUnit(QStringLiteral("财务科"), QStringLiteral("8001"))};
    // Pairs a write with a check of the column it should have changed, so that one loop can test
    // the different setters in the same way.
    struct Setter
    {
        const char *what;
        std::function<QFuture<void>(TaskDao &, qint64)> write;
        std::function<bool(const Task &)> written;
    };
    // The texts carry leading or trailing blanks and a newline on purpose: a setter that trimmed
    // them would fail. The partners are decoded before comparing, so that check does not depend on
    // how the JSON is laid out.
    const Setter setters[] = {
        {"name", [](TaskDao &d, qint64 id) { return d.saveName(id, QStringLiteral(" 新标题 ")); },
         [](const Task &t) { return t.name() == QStringLiteral(" 新标题 "); }},
        {"checklist", [&](TaskDao &d, qint64 id) { return d.saveChecklist(id, checklist); },
         [&](const Task &t) { return t.checklist() == ChecklistItem::listToJson(checklist.mid(0, 1)); }},
        {"remark", [](TaskDao &d, qint64 id) { return d.saveRemark(id, QStringLiteral("备注\n")); },
         [](const Task &t) { return t.remark() == QStringLiteral("备注\n"); }},
        {"work summary", [](TaskDao &d, qint64 id) { return d.saveWorkSummary(id, QStringLiteral(" 总结")); },
         [](const Task &t) { return t.workSummary() == QStringLiteral(" 总结"); }},
        {"partners", [&](TaskDao &d, qint64 id) { return d.savePartners(id, partners); },
         [&](const Task &t) { return PartnerUnit::listFromJson(t.partners()) == partners; }},
        {"recycle bin", [](TaskDao &d, qint64 id) { return d.softDeleteTask(id); },
         [](const Task &t) { return t.deletedAt() == kNow; }},
    };
    for (const Setter &setter : setters) {
        // Each setter gets a fresh row stamped kEarlier; on a shared row, the kNow left by one
        // setter would hide another that forgets to stamp.
        const qint64 id = add(sample());
        waitFor(setter.write(dao, id));
        const Task t = task(id);
        EXPECT_TRUE(setter.written(t)) << setter.what;
        EXPECT_EQ(t.updatedAt(), kNow) << setter.what;
        // An id without a row: nothing written, nothing failed.
        waitFor(setter.write(dao, 999));
        EXPECT_FALSE(exists(999)) << setter.what;
    }
}

// softDeleteRange takes categories and an optional latest deadline, and returns how many tasks it
// moved. Rows outside the range, and rows already in the recycle bin, must stay equal in every
// column, including their old deletion time.
TEST_F(TaskDaoTasksTest, MovingCategoriesToTheRecycleBinTouchesOnlyLiveTasksInRange)
{
    // The cutoff is inclusive: a task due exactly at 12:00:00 is moved, and one due at 12:00:01 is
    // not.
    const QDateTime cutoff = at(2024, 5, 20, 12);
    const qint64 inRange = add([&](TasksCompanion &t) {
        t.category = QStringLiteral("会议");
        t.deadline = cutoff;
    });
    const qint64 otherCategoryInRange = add([&](TasksCompanion &t) {
        t.category = QStringLiteral("公文");
        t.deadline = at(2024, 5, 1);
    });
    const qint64 afterCutoff = add([&](TasksCompanion &t) {
        t.category = QStringLiteral("会议");
        t.deadline = cutoff.addSecs(1);
    });
    const qint64 alreadyBinned = add([&](TasksCompanion &t) {
        t.category = QStringLiteral("会议");
        t.deadline = at(2024, 5, 1);
        t.deletedAt = kEarlier;
    });
    // The indexes used below rely on getAllTasks giving rows in the order they were added; by
    // deadline the order would be different. before[1] is thus the other category, before[2] the
    // late task and before[3] the binned one.
    const std::vector<Task> before = waitFor(dao.getAllTasks());

    // An empty list of categories selects nothing; it must not be taken to mean all categories.
    EXPECT_EQ(waitFor(dao.softDeleteRange({})), 0);
    EXPECT_EQ(waitFor(dao.getAllTasks()), before);

    // The second category has no tasks and adds nothing to the count, so the single task moved is
    // inRange.
    EXPECT_EQ(waitFor(dao.softDeleteRange({QStringLiteral("会议"), QStringLiteral("外出")}, cutoff)), 1);
    EXPECT_EQ(task(inRange).deletedAt(), kNow);
    EXPECT_EQ(task(inRange).updatedAt(), kNow);
    EXPECT_EQ(task(otherCategoryInRange), before[1]);
    EXPECT_EQ(task(afterCutoff), before[2]);
    EXPECT_EQ(task(alreadyBinned), before[3]);

    // Without a cutoff every live task of the category goes.
    EXPECT_EQ(waitFor(dao.softDeleteRange({QStringLiteral("会议")})), 1);
    EXPECT_EQ(task(afterCutoff).deletedAt(), kNow);
    EXPECT_EQ(task(alreadyBinned), before[3]);
}

TEST_F(TaskDaoTasksTest, RenamingACategoryAlsoMovesRecycleBinTasks)
{
    const qint64 live = add([](TasksCompanion &t) { t.category = QStringLiteral("会议"); });
    const qint64 binned = add([](TasksCompanion &t) {
        t.category = QStringLiteral("会议");
        t.deletedAt = kEarlier;
    });
    // This category starts with the one being renamed, so it would be caught by a prefix match;
    // only an exact match leaves it and its update time alone.
    const qint64 other = add([](TasksCompanion &t) { t.category = QStringLiteral("会议室"); });

    // The count includes the task in the recycle bin. The leading blank of the new name is stored
    // as given, unlike a department name, which is trimmed.
    EXPECT_EQ(waitFor(dao.reassignCategory(QStringLiteral("会议"), QStringLiteral(" 例会"))), 2);
    for (qint64 id : {live, binned}) {
        EXPECT_EQ(task(id).category(), QStringLiteral(" 例会"));
        EXPECT_EQ(task(id).updatedAt(), kNow);
    }
    EXPECT_EQ(task(other).category(), QStringLiteral("会议室"));
    EXPECT_EQ(task(other).updatedAt(), kEarlier);
}

// The category list lives in the settings and the categories of the tasks in their own rows. A
// failure between the two writes would leave tasks in a category the list no longer has, so both
// must succeed or fail together.
TEST_F(TaskDaoTasksTest, SavingTheCategoriesWhileMovingTasksWritesBothOrNeither)
{
    const QStringList before{QStringLiteral("任务"), QStringLiteral("会议"), QStringLiteral("接待")};
    waitFor(dao.saveCustomCategories(before));
    const qint64 live = add([](TasksCompanion &t) { t.category = QStringLiteral("接待"); });
    const qint64 binned = add([](TasksCompanion &t) {
        t.category = QStringLiteral("接待");
        t.deletedAt = kEarlier;
    });
    const qint64 other = add([](TasksCompanion &t) { t.category = QStringLiteral("会议"); });
    // Reads the setting straight from its table. Dereferencing the row without a check relies on
    // saveCustomCategories having written it above.
    const auto storedCategories = [this] {
        return waitFor(db.run([](SqlConnection &c) {
            return selectRow<AppSettingsTable>(c, QStringLiteral("WHERE key = ?"),
                                               {QString::fromUtf8(kWorkCategoriesSettingKey)})
                ->value();
        }));
    };

    // A refused task write takes the list with it.
    waitFor(db.run([](SqlConnection &c) {
        // The trigger blocks updates of tasks only, so the settings write itself could go through.
        // Finding the old list afterwards shows that it was undone together with the failed task
        // update.
        c.execute(QStringLiteral(
            "CREATE TRIGGER refuse_move BEFORE UPDATE ON tasks BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }));
    const QStringList renamed{QStringLiteral("任务"), QStringLiteral("会议"), QStringLiteral("来访")};
    EXPECT_THROW(waitFor(dao.saveCategoriesMovingTasks(renamed, QStringLiteral("接待"), QStringLiteral("来访"))),
                 std::exception);
    EXPECT_EQ(storedCategories(), encodeCustomCategories(before));
    EXPECT_EQ(task(live).category(), QStringLiteral("接待"));

    // With the trigger gone, the same call goes through and moves both the live and the binned
    // task, hence the count of 2.
    waitFor(db.run([](SqlConnection &c) { c.execute(QStringLiteral("DROP TRIGGER refuse_move")); }));
    EXPECT_EQ(waitFor(dao.saveCategoriesMovingTasks(renamed, QStringLiteral("接待"), QStringLiteral("来访"))), 2);
    EXPECT_EQ(storedCategories(), encodeCustomCategories(renamed));
    for (qint64 id : {live, binned}) {
        EXPECT_EQ(task(id).category(), QStringLiteral("来访"));
        EXPECT_EQ(task(id).updatedAt(), kNow);
    }
    EXPECT_EQ(task(other).category(), QStringLiteral("会议"));
}

TEST_F(TaskDaoTasksTest, RenamingADepartmentTrimsTheNewNameAndABlankOneClearsIt)
{
    // Blank, empty, null-string and absent targets all end as a null department, so a task never
    // keeps an empty name that looks like a department.
    const struct
    {
        std::optional<QString> target;
        std::optional<QString> stored;
    } cases[] = {
        {QStringLiteral(" 综合科 "), QStringLiteral("综合科")},
        {QStringLiteral("   "), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        const qint64 live = add([](TasksCompanion &t) { t.department = QStringLiteral("办公室"); });
        const qint64 binned = add([](TasksCompanion &t) {
            t.department = QStringLiteral("办公室");
            t.deletedAt = kEarlier;
        });
        // The count stays 2 in each round although rows pile up, because the tasks of earlier
        // rounds have already left this department.
        EXPECT_EQ(waitFor(dao.reassignDepartment(QStringLiteral("办公室"), c.target)), 2);
        for (qint64 id : {live, binned}) {
            EXPECT_EQ(task(id).department(), c.stored);
            EXPECT_EQ(task(id).updatedAt(), kNow);
        }
    }
}

TEST_F(TaskDaoTasksTest, CountingByDepartmentLeavesOutTheRecycleBin)
{
    add([](TasksCompanion &t) { t.department = QStringLiteral("办公室"); });
    add([](TasksCompanion &t) { t.department = QStringLiteral("办公室"); });
    const qint64 binned = add([](TasksCompanion &t) { t.department = QStringLiteral("办公室"); });
    // Three tasks had the department; once this one is in the recycle bin, 2 are counted. A
    // department without tasks gives 0.
    waitFor(dao.softDeleteTask(binned));
    EXPECT_EQ(waitFor(dao.countByDepartment(QStringLiteral("办公室"))), 2);
    EXPECT_EQ(waitFor(dao.countByDepartment(QStringLiteral("综合科"))), 0);
}

// ---- Watches and overlapping calls --------------------------------------------------------

namespace {

// Keeps the order of the list, so comparing the ids also checks the sorting.
std::vector<qint64> taskIdsOf(const std::vector<Task> &tasks)
{
    std::vector<qint64> ids;
    for (const Task &t : tasks)
        ids.push_back(t.id());
    return ids;
}

}  // namespace

TEST_F(TaskDaoTasksTest, WatchesEmitAgainAfterEveryWrite)
{
    // The task with the later deadline is added first, so the expected order of soon before late
    // can only come from sorting by deadline, not by id.
    const qint64 late = add(sample(QStringLiteral("late"), kNow.addDays(5)));
    const qint64 soon = add(sample(QStringLiteral("soon"), kNow.addDays(1)));
    StreamRecorder<std::vector<Task>> live(dao.watchAll());
    StreamRecorder<std::vector<Task>> all(dao.watchAllIncludingDeleted());
    StreamRecorder<std::vector<Task>> bin(dao.watchDeleted());
    StreamRecorder<std::optional<Task>> one(dao.watchById(late));
    // Lets the pending database work and deliveries finish, so that last() gives the state after
    // the latest write. It is needed again after each write below.
    settle(db);
    // Stops the test if a watch has not delivered yet, as the calls to last() below need at least
    // one value.
    ASSERT_FALSE(live.values().empty() || all.values().empty() || bin.values().empty() || one.values().empty());
    EXPECT_EQ(taskIdsOf(live.last()), (std::vector<qint64>{soon, late}));
    EXPECT_EQ(taskIdsOf(all.last()), (std::vector<qint64>{soon, late}));
    EXPECT_TRUE(bin.last().empty());
    EXPECT_EQ(one.last()->name(), QStringLiteral("late"));

    // A soft delete takes the task out of the live list and into the bin, while the full list and
    // the watch on its id still deliver it, now with a deletion time.
    waitFor(dao.softDeleteTask(late));
    settle(db);
    EXPECT_EQ(taskIdsOf(live.last()), (std::vector<qint64>{soon}));
    EXPECT_EQ(taskIdsOf(all.last()), (std::vector<qint64>{soon, late}));
    EXPECT_EQ(taskIdsOf(bin.last()), (std::vector<qint64>{late}));
    EXPECT_EQ(one.last()->deletedAt(), kNow);

    // The latest deletion comes first in the recycle bin.
    clock.setNow(kNow.addSecs(60));
    waitFor(dao.softDeleteTask(soon));
    settle(db);
    EXPECT_TRUE(live.last().empty());
    EXPECT_EQ(taskIdsOf(bin.last()), (std::vector<qint64>{soon, late}));

    // A hard delete removes the row itself: the watch on its id delivers an empty optional, and
    // the full list loses the task too.
    waitFor(dao.deleteTask(late));
    settle(db);
    EXPECT_FALSE(one.last());
    EXPECT_EQ(taskIdsOf(all.last()), (std::vector<qint64>{soon}));
}

TEST_F(TaskDaoTasksTest, OverlappingCallsAllSurvive)
{
    constexpr int kCalls = 20;
    // Twenty daily completions from 16 May 18:00 must end on 5 June 18:00 with a count of 20. If
    // two calls read the same row before either wrote, a step would be lost and both numbers would
    // fall short.
    const qint64 repeating = add([](TasksCompanion &t) {
        t.repeatRule = QStringLiteral("daily");
        t.deadline = at(2024, 5, 16, 18);
    });
    std::vector<qint64> ids;
    for (int i = 0; i < kCalls; ++i)
        ids.push_back(add(sample(QStringLiteral("task %1").arg(i))));

    // Fired without waiting in between: each read-then-write must see the writes before it.
    std::vector<QFuture<void>> calls;
    std::vector<QFuture<bool>> replacements;
    for (int i = 0; i < kCalls; ++i) {
        const qint64 id = ids[size_t(i)];
        calls.push_back(dao.updateStatus(repeating, TaskStatus::done));
        calls.push_back(dao.saveRemark(id, QStringLiteral("remark %1").arg(i)));
        replacements.push_back(dao.postponeTask(id, at(2024, 6, 1, 18)));
        calls.push_back(dao.savePartners(id, {PartnerUnit(QStringLiteral("unit %1").arg(i))}));
        calls.push_back(dao.updateStatus(id, TaskStatus::done));
        // The task is not in the recycle bin, but restoring it still succeeds and derives its
        // status again. It must see the completion queued just before it; working from an older
        // read, it would put the task back to progress.
        replacements.push_back(dao.restoreTask(id));
    }
    // The rows are read only after every future has finished; waiting also brings out a failure of
    // a single call.
    for (QFuture<void> &call : calls)
        waitFor(call);
    for (QFuture<bool> &call : replacements)
        EXPECT_TRUE(waitFor(call));

    const Task r = task(repeating);
    EXPECT_EQ(r.repeatCount(), kCalls);
    EXPECT_EQ(r.deadline(), at(2024, 6, 5, 18));
    for (int i = 0; i < kCalls; ++i) {
        const Task t = task(ids[size_t(i)]);
        EXPECT_EQ(t.remark(), QStringLiteral("remark %1").arg(i));
        EXPECT_EQ(t.deadline(), at(2024, 6, 1, 18));
        const QList<PartnerUnit> partners{PartnerUnit(QStringLiteral("unit %1").arg(i))};
        EXPECT_EQ(PartnerUnit::listFromJson(t.partners()), partners);
        EXPECT_EQ(t.status(), TaskStatus::done);
        EXPECT_EQ(t.completedAt(), kNow);
    }
}
