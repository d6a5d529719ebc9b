// The task detail's state classes over a real container and database, story by story: the
// stored section order, the header texts, completing and undoing, deleting, copying, the
// stage controls with their refusal, the work summary editor with its idle commit on
// injected timers, a failed write, and the custom fields.
#include "core/custom_fields/task_field_store.h"
#include "core/custom_fields/task_fields_cache.h"
#include "core/db/live_watches.h"
#include "core/db/sql_connection.h"
#include "core/models/checklist_item.h"
#include "core/stages/task_stage_store.h"
#include "core/stages/task_stages_cache.h"
#include "core/sync/sync_documents.h"
#include "core/sync/sync_settings_rows.h"
#include "design_system/app_toast.h"
#include "pages/tasks/detail/cards/task_detail_evidence_state.h"
#include "pages/tasks/detail/cards/task_detail_fields_state.h"
#include "pages/tasks/detail/task_detail_section_order.h"
#include "pages/tasks/detail/task_detail_sections_state.h"
#include "pages/tasks/detail/task_detail_stages_state.h"
#include "pages/tasks/detail/task_detail_state.h"
#include "pages/tasks/detail/cards/task_detail_summary_state.h"
#include "pages/tasks/detail/task_detail_texts.h"
#include "providers/monotonic_status.h"
#include "providers/container_fixture.h"
#include "support/fake_device_services.h"
#include "support/task_rows.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// The tests drive the real state classes and then check two sides: what the state shows and what
// the database row holds, which can lag behind each other. Most act on a state, spin until the
// change arrives, and compare. Time comes from hand-driven clocks and timers, so delays pass
// through explicit advances. States made in a test are locals, so they are gone before the toast,
// container and database of the fixture.
class TaskDetailTest : public ::testing::Test, public ContainerHome
{
protected:
    // Also handed to the container as its current time, so a stamp written by the code under test
    // can be compared exactly, as with the completion time.
    static inline const QDateTime kNow{QDate(2026, 3, 4), QTime(10, 0)};

    TaskDetailTest() : ContainerHome(kNow)
    {
        makeContainer([this](ProviderServices &services) { recordPushes(services); });
        toast.setHostWidth(400);
        // The toast gets its own timer source, apart from the one that drives the idle commit and
        // the hold-back. No test advances it, so pushing the other timers forward does not run
        // down a message's display time.
        toast.useTimers(toastTimers);
    }

    // Inserts a task in progress and returns its id once the insert has finished. The callback
    // runs after the defaults are set, so it can add fields or override any default.
    qint64 addTask(const QString &name, const QDateTime &deadline,
                   const std::function<void(TasksCompanion &)> &more = {})
    {
        TasksCompanion task =
            TasksCompanion::insert(name, TaskSource::other, kNow, deadline, TaskStatus::progress, TaskPriority::mid);
        // Three days before the test's present, so creation and completion can't be mistaken for
        // one another.
        task.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        if (more)
            more(task);
        return waitFor(db.taskDao().insertTask(task));
    }

    // Reads the row straight from the database, past the container's streams, so it can be newer
    // than what a state shows. The result is dereferenced unchecked: the id must exist. A task in
    // the recycle bin still counts, as the deletion test reads one.
    Task taskRow(qint64 id) { return *waitFor(db.taskDao().getById(id)); }

    // Builds a state in the order toast, task id, attach, then waits until the task's stream has
    // delivered its first answer. An unknown id ends the wait too, with no row. Tests that need
    // the moment before that answer must build the state by hand.
    template<class State>
    std::unique_ptr<State> attached(qint64 taskId)
    {
        auto state = std::make_unique<State>();
        state->setToast(&toast);
        state->setTaskId(taskId);
        state->attach(*container);
        // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros return without a value and
        // this method has to return the state.
        EXPECT_TRUE(spinUntil([&] { return !container->tasks().taskByIdProvider(taskId)->isLoading(); }));
        return state;
    }

    // Lets the writes in flight and their watches arrive.
    void settle()
    {
        // An empty job is waited for and then the events are handled; the second round picks up
        // database work that the first round's events started. Tests call this before checking
        // that something did not happen, so that a wrong write has had time to show.
        waitFor(db.run<void>([](SqlConnection &) {}));
        QCoreApplication::processEvents();
        waitFor(db.run<void>([](SqlConnection &) {}));
        QCoreApplication::processEvents();
    }

    // Counts messages on their way out as well as those still held, so a toast pushed aside by a
    // later one is still found. Messages from earlier in the same test stay in the list too.
    QStringList toasts() { return toast.cards()->heldMessages() + toast.cards()->leavingMessages(); }

    // Makes every write of the column (or of the settings row) fail from now on.
    void failWritesOf(const QString &trigger)
    {
        // The text is run as it stands, so callers pass the whole trigger statement, and the same
        // helper takes the DROP TRIGGER that lets writes through again.
        waitFor(db.run<void>([trigger](SqlConnection &c) { c.execute(trigger); }));
    }

    // Declared before the toast that uses it, so it is destroyed after it.
    ManualTimerSource toastTimers;
    AppToast toast;
};

// ---- Section order ----

TEST(DetailSectionOrder, storedTextGivesItsOrderOrTheDefault)
{
    const QStringList defaults{"evidence", "checklist", "partners", "summary"};
    // The text is taken whole or not at all: the list must name the four known keys once each,
    // either under "order" or as a bare array. A short, repeated, unknown, extra or non-text entry
    // gives the full default, with no attempt to repair the list. The version is not checked, as
    // "v":"x" still reads.
    const struct
    {
        // No value stands for a row that was never stored, which must read the same as an empty
        // text.
        std::optional<QString> text;
        QStringList expected;
    } cases[] = {
        {std::nullopt, defaults},
        {QString(), defaults},
        {R"({"v":1,"order":["summary","partners","checklist","evidence"]})",
         {"summary", "partners", "checklist", "evidence"}},
        {R"(["checklist","evidence","partners","summary"])", {"checklist", "evidence", "partners", "summary"}},
        {R"({"order":["checklist","evidence","partners","summary"],"v":"x"})",
         {"checklist", "evidence", "partners", "summary"}},
        {R"({"v":1,"order":["summary","partners","checklist"]})", defaults},
        {R"({"v":1,"order":["summary","summary","checklist","evidence"]})", defaults},
        {R"({"v":1,"order":["summary","partners","checklist","evidence","photos"]})", defaults},
        {R"({"v":1,"order":["summary","partners","checklist",4]})", defaults},
        {R"({"v":1,"order":["summary","partners","checklist","remark"]})", defaults},
        {R"({"v":1,"order":"summary"})", defaults},
        {R"({"v":1})", defaults},
        {R"({"v":1,"order":["summary")", defaults},
        {R"("summary")", defaults},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeDetailSectionOrder(c.text), c.expected)
            << c.text.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(DetailSectionOrder, aMoveTakesOneKeyAndKeepsTheOthersInOrder)
{
    // Starts from evidence, checklist, partners, summary. The second argument is the place the key
    // is taken from, the third its place once it has been taken out.
    const QStringList order = defaultDetailSectionOrder();
    EXPECT_EQ(reorderedSections(order, 3, 0), (QStringList{"summary", "evidence", "checklist", "partners"}));
    // A target past either end is pulled to that end: 9 puts "evidence" last, and -3 in the next
    // check puts "checklist" first.
    EXPECT_EQ(reorderedSections(order, 0, 9), (QStringList{"checklist", "partners", "summary", "evidence"}));
    EXPECT_EQ(reorderedSections(order, 1, -3), (QStringList{"checklist", "evidence", "partners", "summary"}));
    // A source outside the list, or a move onto its own place, gives no list at all, so a caller
    // can tell that there is nothing to store.
    EXPECT_FALSE(reorderedSections(order, 4, 0));
    EXPECT_FALSE(reorderedSections(order, -1, 0));
    EXPECT_FALSE(reorderedSections(order, 2, 2));
    // The card dropped under the pointer: the other cards' centres above it count.
    const QVariantList centres{50, 150, 250, 350};
    EXPECT_EQ(TaskDetailSectionsState::dropIndex(centres, 3, 10), 0);
    // Card 0 is dragged, so its own centre at 50 is left out. Of 150, 250 and 350 only 150 lies
    // above 200, which gives place 1; at 400 all three do, which gives 3.
    EXPECT_EQ(TaskDetailSectionsState::dropIndex(centres, 0, 200), 1);
    EXPECT_EQ(TaskDetailSectionsState::dropIndex(centres, 0, 400), 3);
}

TEST(DetailSectionOrder, theDragTipStaysOnTheScreen)
{
    const QSizeF screen(800, 600);
    // The tip sits 12 to the right of the pointer and 34 above it: 100 + 12 and 200 - 34.
    EXPECT_EQ(sectionDragTipPosition({100, 200}, screen), QPointF(112, 166));
    // Unclamped this would be (807, 564). It is held at 690 and 560, which leaves 110 by 40 for
    // the tip on an 800 by 600 screen.
    EXPECT_EQ(sectionDragTipPosition({795, 598}, screen), QPointF(690, 560));
    // Here 10 - 34 would be -24, so the top edge holds it at 0.
    EXPECT_EQ(sectionDragTipPosition({0, 10}, screen), QPointF(12, 0));
}

TEST_F(TaskDetailTest, theOrderIsStoredOnThisDeviceOnlyAndReadBackOncePerRun)
{
    DetailSectionOrderNotifier &order = DetailSectionOrderNotifier::of(*container);
    EXPECT_EQ(&order, &DetailSectionOrderNotifier::of(*container)) << "one order for the whole run";
    // Nothing is stored yet, so the load has to leave the default in place.
    order.ensureLoaded();
    settle();
    EXPECT_EQ(order.order(), defaultDetailSectionOrder());

    TaskDetailSectionsState sections;
    sections.attach(*container);
    sections.move(3, 0);
    // Checked before the event loop turns: the move changes the order in memory first and the
    // write follows.
    EXPECT_EQ(order.order(), (QStringList{"summary", "evidence", "checklist", "partners"})) << "shown at once";
    settle();
    EXPECT_EQ(waitFor(readSettingRow(db, QStringLiteral("sync_kv_detail_section_order"))),
              QStringLiteral(R"({"v":1,"order":["summary","evidence","checklist","partners"]})"));
    EXPECT_TRUE(pushedKeys.isEmpty());
    // The row's key carries the sync_kv_ prefix, but that alone does not make it a synced
    // document. The list of documents must not name it either.
    for (const SyncDocument &document : syncDocuments())
        EXPECT_NE(document.key, QStringLiteral("detail_section_order")) << "the sync engine never sends it";

    // A later run reads it back.
    DetailSectionOrderNotifier next(db);
    // Built directly on the database, since asking the container would hand back the notifier that
    // already knows the order. "summary" in first place proves the read, as the default starts
    // with "evidence".
    next.ensureLoaded();
    EXPECT_TRUE(spinUntil([&] { return next.order().first() == QStringLiteral("summary"); }));
}

// ---- Header and actions ----

TEST(DetailHeaderTexts, theTimeLineCountsCalendarDaysToTheDeadline)
{
    // Days are counted by date, not by elapsed hours. From 10:00 on 4 March, 18:00 on the 3rd is
    // 16 hours ago yet one day late, and 09:00 on the 7th is under 72 hours away yet reads as
    // three days left.
    const QDateTime now = localAt("2026-03-04 10:00");
    const struct
    {
        const char *deadline;
        TaskStatus status;
        // Matters for a finished task alone, where it replaces the deadline in the line; without
        // it a dash is shown.
        std::optional<QDateTime> completedAt;
        // The last two of the four spans: a plain label and an emphasised value with its colour
        // name. The first two are the same in each case and are checked in the loop.
        QList<TimeLineSpan> tail;
    } cases[] = {
        {"2026-03-04 23:59:59",
         TaskStatus::progress,
         {},
         {{u8("截止 03-04"), false, {}}, {u8(" · 今天"), true, "primary"}}},
        {"2026-03-03 18:00",
         TaskStatus::overdue,
         {},
         {{u8("截止 03-03"), false, {}}, {u8(" · 逾 1 天"), true, "danger"}}},
        {"2026-03-07 09:00",
         TaskStatus::progress,
         {},
         {{u8("截止 03-07"), false, {}}, {u8(" · 剩 3 天"), true, "success"}}},
        {"2026-03-05 23:59",
         TaskStatus::progress,
         {},
         {{u8("截止 03-05"), false, {}}, {u8(" · 剩 1 天"), true, "success"}}},
        {"2026-03-05 23:59", TaskStatus::done, {}, {{u8("办结 "), false, {}}, {u8("—"), true, "success"}}},
        {"2026-03-05 23:59",
         TaskStatus::done,
         localAt("2026-03-02 16:00"),
         {{u8("办结 "), false, {}}, {u8("03-02"), true, "success"}}},
    };
    for (const auto &c : cases) {
        TasksCompanion fields;
        fields.deadline = localAt(c.deadline);
        fields.createdAt = localAt("2026-03-01 09:00");
        fields.status = c.status;
        fields.completedAt = c.completedAt;
        // This is the helper that builds a row from the given fields, with no database behind it;
        // the fixture's method of the same name takes an id and is out of reach in a plain TEST.
        const QList<TimeLineSpan> spans = headerTimeLine(taskRow(fields), now);
        // Stops the test before the spans are indexed if there are fewer than four.
        ASSERT_EQ(spans.size(), 4) << c.deadline;
        EXPECT_EQ(spans[0], (TimeLineSpan{u8("登记 03-01"), false, {}}));
        EXPECT_EQ(spans[1].text, u8(" · "));
        EXPECT_EQ(spans.mid(2), c.tail) << c.deadline;
    }
}

TEST(DetailHeaderTexts, blankCategoryAndDepartmentRead)
{
    // The two badges treat blank text differently: a category falls back to a general word, while
    // a department becomes empty. Both trim what they do show.
    EXPECT_EQ(categoryBadgeText(u8("  ")), u8("任务"));
    EXPECT_EQ(categoryBadgeText(u8(" 会议 ")), u8("会议"));
    EXPECT_EQ(departmentBadgeText(u8("   ")), QString());
    EXPECT_EQ(departmentBadgeText(std::nullopt), QString());
    EXPECT_EQ(departmentBadgeText(u8(" 办公室")), u8("办公室"));
    // Without a summary the update time is ignored, since it would tell of some other change to
    // the task.
    EXPECT_EQ(summaryMetaText(QString(), localAt("2026-03-02 08:05")), u8("周报素材"));
    EXPECT_EQ(summaryMetaText(u8("已完成"), localAt("2026-03-02 08:05")), u8("更新于 03-02 08:05"));
}

TEST_F(TaskDetailTest, openingAndClosingManyTasksLeavesTheLiveQueriesWhereTheyWere)
{
    std::vector<qint64> ids;
    for (int i = 0; i < 12; ++i)
        ids.push_back(addTask(u8("事项") + QString::number(i), kNow.addDays(i + 1)));
    // The states live until the end of the lambda, so returning from it closes the task. An ASSERT
    // that fails in here leaves the lambda but not the test.
    const auto openAndClose = [&](qint64 id) {
        auto detail = attached<TaskDetailState>(id);
        auto stages = attached<TaskDetailStagesState>(id);
        auto evidence = attached<TaskDetailEvidenceState>(id);
        ASSERT_TRUE(spinUntil([&] { return evidence->taskAttachments() != nullptr; }));
        // The row and the attachments of the open task, shared by its parts.
        EXPECT_EQ(container->familyProviderCount(), 2);
    };
    // The first opening makes what lives for the whole run (the categories, the stages).
    openAndClose(ids.front());
    // Waits instead of checking at once, because the providers may be let go some time after their
    // last user.
    ASSERT_TRUE(spinUntil([&] { return container->familyProviderCount() == 0; }));
    // Taken after one full open and close, so the watches that stay for the whole run are already
    // in the baseline and don't look like leaks.
    const int watchesBefore = liveWatchCount(db);
    for (const qint64 id : ids)
        openAndClose(id);
    ASSERT_TRUE(spinUntil([&] { return container->familyProviderCount() == 0; }));
    EXPECT_EQ(liveWatchCount(db), watchesBefore);

    // A part moved from one task to the next holds only the task it shows.
    auto evidence = attached<TaskDetailEvidenceState>(ids.front());
    ASSERT_TRUE(spinUntil([&] { return evidence->taskAttachments() != nullptr; }));
    // Switches through the twelve tasks without a turn of the event loop in between, so tasks are
    // left before their streams have answered. Afterwards only the last one's row and attachments
    // may still be held: two providers and two watches over the baseline.
    for (const qint64 id : ids)
        evidence->setTaskId(id);
    ASSERT_TRUE(spinUntil([&] { return container->familyProviderCount() == 2; }));
    EXPECT_EQ(liveWatchCount(db), watchesBefore + 2);
    evidence.reset();
    ASSERT_TRUE(spinUntil([&] { return liveWatchCount(db) == watchesBefore; }));
}

TEST_F(TaskDetailTest, anUnknownIdIsMissingAndAKnownOneReady)
{
    // No task has this id. The stream answers with no row, and that answer, as opposed to still
    // loading, is what turns the phase to "missing".
    auto missing = attached<TaskDetailState>(404);
    EXPECT_EQ(missing->phase(), QStringLiteral("missing"));
    const qint64 id = addTask(u8("起草通知"), kNow.addDays(2), [](TasksCompanion &t) {
        t.category = u8("公文");
        t.department = u8("  ");
    });
    auto detail = attached<TaskDetailState>(id);
    EXPECT_EQ(detail->phase(), QStringLiteral("ready"));
    EXPECT_EQ(detail->title(), u8("起草通知"));
    EXPECT_EQ(detail->categoryText(), u8("公文"));
    EXPECT_TRUE(detail->departmentText().isEmpty());
    EXPECT_FALSE(detail->done());
}

// A task chosen while the live task list holds it shows that row at once; its own stream then
// takes over: silently when it reads the same row, with the stream's row when a write came
// between, and every later write is followed.
TEST_F(TaskDetailTest, theListedRowShowsAtOnceUntilTheTasksOwnStreamTakesOver)
{
    const qint64 id = addTask(u8("起草通知"), kNow.addDays(2));
    const qint64 other = addTask(u8("会议纪要"), kNow.addDays(3));
    // The list must have its rows before the state is attached, or there would be nothing to stand
    // in for the stream.
    ASSERT_TRUE(spinUntil([&] { return container->tasks().tasksProvider().hasValue(); }));

    // Built by hand, because the fixture's helper waits for the very stream whose absence is
    // tested here.
    TaskDetailState detail;
    detail.setToast(&toast);
    detail.setTaskId(id);
    detail.attach(*container);
    // No turn of the event loop yet: the task's own stream has not read anything.
    EXPECT_TRUE(container->tasks().taskByIdProvider(id)->isLoading());
    EXPECT_EQ(detail.phase(), QStringLiteral("ready"));
    EXPECT_EQ(detail.title(), u8("起草通知"));
    EXPECT_FALSE(detail.timeLine().isEmpty());

    // Set up after the listed row is already showing, so it counts nothing but what the stream's
    // arrival causes.
    QSignalSpy changes(&detail, &TaskDetailState::changed);
    ASSERT_TRUE(spinUntil([&] { return !container->tasks().taskByIdProvider(id)->isLoading(); }));
    settle();
    EXPECT_EQ(changes.count(), 0) << "the stream read the row already shown";

    TasksCompanion renamed;
    renamed.name = u8("起草通知（二稿）");
    ASSERT_TRUE(waitFor(db.taskDao().updateTaskFields(id, renamed)));
    ASSERT_TRUE(spinUntil([&] { return detail.title() == u8("起草通知（二稿）"); }));

    // A write that the list has not caught up with when the next task is chosen: the listed
    // row shows first, then the stream's newer one, and it stays.
    TasksCompanion moved;
    moved.name = u8("会议纪要（改期）");
    // The future is kept and not yet waited for, so the list still holds the old name when the
    // next task is chosen.
    const QFuture<bool> write = db.taskDao().updateTaskFields(other, moved);
    detail.setTaskId(other);
    EXPECT_EQ(detail.title(), u8("会议纪要"));
    ASSERT_TRUE(waitFor(write));
    ASSERT_TRUE(spinUntil([&] { return detail.title() == u8("会议纪要（改期）"); }));
    // Gives a late list or stream delivery the chance to arrive, which must not bring the older
    // name back.
    settle();
    EXPECT_EQ(detail.title(), u8("会议纪要（改期）"));
    EXPECT_EQ(detail.phase(), QStringLiteral("ready"));

    // Only a live task of the list stands in: none for no task, an unknown id or a task in
    // the recycle bin.
    ASSERT_TRUE(spinUntil([&] {
        const std::optional<Task> row = listedTask(*container, other);
        return row && row->name() == u8("会议纪要（改期）");
    }));
    waitFor(db.taskDao().softDeleteTask(id));
    ASSERT_TRUE(spinUntil([&] { return !listedTask(*container, id); }));
    EXPECT_FALSE(listedTask(*container, 0));
    EXPECT_FALSE(listedTask(*container, 404));
    EXPECT_TRUE(listedTask(*container, other));
}

TEST_F(TaskDetailTest, completingOffersAnUndoAndUndoingReopens)
{
    const qint64 id = addTask(u8("报送材料"), kNow.addDays(1));
    auto detail = attached<TaskDetailState>(id);
    detail->complete();
    ASSERT_TRUE(spinUntil([&] { return detail->done(); }));
    // The toast comes when the write has settled, which can be after the task's stream shows it.
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(u8("已办结")); }));
    // Exact equality works because the test clock stands still at the fixture's time.
    EXPECT_EQ(taskRow(id).completedAt(), kNow);

    // The toast's "撤销". A step back from done shows once the task's stream has held it
    // back for a moment.
    toast.cards()->tapAction(0);
    // This reads the database, where the undo shows first; the state still says done until its
    // stream lets the step back through.
    ASSERT_TRUE(spinUntil([&] { return taskRow(id).status() == TaskStatus::progress; }));
    settle();
    // The order matters: settling first lets the reopened row reach the stream and start the
    // hold-back. Advancing before that would find no timer to run, and the state would stay done.
    timers.advance(kDoneHoldBackMs);
    ASSERT_TRUE(spinUntil([&] { return !detail->done(); }));
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(u8("已撤销办结")); }));
    EXPECT_FALSE(taskRow(id).completedAt());

    // "撤销办结" on a done task.
    detail->complete();
    ASSERT_TRUE(spinUntil([&] { return detail->done(); }));
    detail->undoDone();
    ASSERT_TRUE(spinUntil([&] { return taskRow(id).status() == TaskStatus::progress; }));
    settle();
    timers.advance(kDoneHoldBackMs);
    ASSERT_TRUE(spinUntil([&] { return !detail->done(); }));
    EXPECT_EQ(taskRow(id).status(), TaskStatus::progress);
}

TEST_F(TaskDetailTest, undoingTheCompletionOfARepeatingTaskPutsItsOccurrenceBack)
{
    // A weekly task is not closed when completed: the same row moves on to the next occurrence,
    // here from 6 March 18:00 to 13 March 18:00.
    const QDateTime deadline(QDate(2026, 3, 6), QTime(18, 0));
    const qint64 id =
        addTask(u8("周例会"), deadline, [](TasksCompanion &t) { t.repeatRule = QStringLiteral("weekly"); });
    auto detail = attached<TaskDetailState>(id);
    detail->complete();
    ASSERT_TRUE(spinUntil([&] { return taskRow(id).deadline() != deadline; }));
    EXPECT_EQ(taskRow(id).deadline(), deadline.addDays(7));
    // The row reads back before the write's toast may have come.
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(u8("已办结")); }));
    toast.cards()->tapAction(0);
    // Undoing has to restore the earlier deadline, since the completion moved it; resetting the
    // status would not be enough.
    ASSERT_TRUE(spinUntil([&] { return taskRow(id).deadline() == deadline; }));
    EXPECT_EQ(taskRow(id).status(), TaskStatus::progress);
}

TEST_F(TaskDetailTest, deletingMovesTheTaskToTheRecycleBin)
{
    const qint64 id = addTask(u8("过期事项"), kNow.addDays(1));
    auto detail = attached<TaskDetailState>(id);
    QSignalSpy deleted(detail.get(), &TaskDetailState::deleted);
    detail->moveToRecycleBin();
    ASSERT_TRUE(spinUntil([&] { return deleted.count() == 1; }));
    // The row is kept and marked with a deletion time, so it can still be read by id while the
    // live list leaves it out.
    EXPECT_TRUE(taskRow(id).deletedAt().has_value());
    EXPECT_TRUE(toasts().contains(u8("已移入回收站")));
    settle();
    for (const Task &live : container->tasks().tasksProvider().valueOrEmpty())
        EXPECT_NE(live.id(), id);
}

TEST_F(TaskDetailTest, theTitleIsSavedOnlyWhenItChanges)
{
    const qint64 id = addTask(u8("原标题"), kNow.addDays(1));
    auto detail = attached<TaskDetailState>(id);
    // The return value tells whether there is something to save. Blank text is refused, and " 原标题
    // " equals the stored title once trimmed.
    EXPECT_FALSE(detail->saveTitle(u8("   ")));
    EXPECT_FALSE(detail->saveTitle(u8(" 原标题 ")));
    EXPECT_TRUE(detail->saveTitle(u8("  新标题 ")));
    ASSERT_TRUE(spinUntil([&] { return detail->title() == u8("新标题"); }));
    // Compares the whole list, so the two refused calls are shown to have raised no toast.
    EXPECT_EQ(toasts(), QStringList{u8("标题已保存")});
}

TEST_F(TaskDetailTest, copyPutsTheReportWithTheCustomFieldsOnTheClipboard)
{
    const qint64 id = addTask(u8("季度座谈会"), kNow.addDays(1), [](TasksCompanion &t) { t.category = u8("会议"); });
    waitFor(saveTaskCustomFields(db, QString::number(id), TaskFieldValues{{u8("会议地点"), u8("三楼会议室")}}));
    auto fields = attached<TaskDetailFieldsState>(id);
    // Copying starts once the stored field has been read, so that its value can be expected in the
    // text.
    ASSERT_TRUE(spinUntil([&] { return fields->entries().size() == 1; }));
    // Declared before the detail state that is given it, so it outlives that state.
    FakeClipboard clipboard;
    auto detail = attached<TaskDetailState>(id);
    detail->useClipboard(clipboard);
    detail->copyText();
    ASSERT_TRUE(spinUntil([&] { return !clipboard.text.isEmpty(); }));
    EXPECT_TRUE(clipboard.text.contains(u8("季度座谈会")));
    EXPECT_TRUE(clipboard.text.contains(u8("三楼会议室")));
    EXPECT_TRUE(toasts().contains(u8("已复制")));
}

// ---- Custom fields ----

TEST_F(TaskDetailTest, fieldsShowTheCategorysOwnFirstAndFollowTheSharedCache)
{
    const qint64 id = addTask(u8("赴区调研"), kNow.addDays(1), [](TasksCompanion &t) { t.category = u8("外出"); });
    waitFor(saveTaskCustomFields(
        db, QString::number(id),
        TaskFieldValues{{u8("备注人"), u8("小王")}, {u8("同行人"), u8("老李")}, {u8("目的地"), u8("城东")}}));
    auto fields = attached<TaskDetailFieldsState>(id);
    ASSERT_TRUE(spinUntil([&] { return fields->entries().size() == 3; }));
    QStringList labels;
    for (const QVariant &entry : fields->entries())
        labels.append(entry.toMap().value(QStringLiteral("label")).toString());
    // The remark comes first in the values given above but last here: the two labels that belong
    // to the task's category go ahead of it.
    EXPECT_EQ(labels, (QStringList{u8("目的地"), u8("同行人"), u8("备注人")}));
    EXPECT_EQ(fields->metaText(), u8("3 项"));
    // The edit sheet stores new values into the same cache.
    container->tasks().taskFieldsCacheProvider().setTask(QString::number(id), TaskFieldValues{});
    // Checked without waiting, so the state has to follow a change of the cache in the same call.
    EXPECT_TRUE(fields->entries().isEmpty());
}

// ---- Stages ----

// The pills read the stages' progress in percent of done rows, never the focused stage.
TEST(DetailStagePills, theStageInHandFollowsTheLastStageWithADoneRow)
{
    const QString done = u8("已完成"), now = u8("进行中"), ended = u8("已结束"), ahead = u8("未开始");
    struct Case
    {
        QList<int> percents;
        bool taskDone;
        QStringList pills;
    };
    // Take the last stage with a percentage above 0: below 100 it is in hand, at 100 the next one
    // is. With {50, 0, 20} that is the third, and the two before it read as ended though
    // incomplete. With {100, 50, 100} no stage follows, so none is in hand. A done task has none
    // in hand either: full stages read done, the rest ended.
    const Case cases[] = {
        {{0, 0, 0}, false, {now, ahead, ahead}},
        {{100, 0, 0}, false, {done, now, ahead}},
        {{100, 50, 0}, false, {done, now, ahead}},
        {{50, 0, 20}, false, {ended, ended, now}},
        {{100, 100, 100}, false, {done, done, done}},
        {{100, 50, 100}, false, {done, ended, done}},
        {{30, 0}, true, {ended, ended}},
        {{100, 0}, true, {done, ended}},
    };
    for (const Case &c : cases) {
        QStringList pills;
        for (const StagePill &pill : stagePills(c.percents, c.taskDone))
            pills << pill.text;
        // The pointer difference is the index of the case, to find it in the table when it fails.
        EXPECT_EQ(pills, c.pills) << "case " << (&c - cases);
    }
    EXPECT_EQ(stagePills({0, 40}, false).at(1), (StagePill{u8("进行中"), QStringLiteral("primary")}));
    EXPECT_EQ(stagePills({0, 40}, false).at(0), (StagePill{u8("已结束"), QStringLiteral("muted")}));
}

TEST_F(TaskDetailTest, stagesAreAddedRenamedAndDeletedAndTheLastOneCannotGo)
{
    const qint64 id = addTask(u8("筹办年会"), kNow.addDays(9));
    auto stages = attached<TaskDetailStagesState>(id);
    EXPECT_FALSE(stages->multi());
    // Switching to several stages creates the first one itself, with the numbered default name.
    stages->pickMode(true);
    ASSERT_TRUE(spinUntil([&] { return stages->multi(); }));
    ASSERT_EQ(stages->stageCount(), 1);
    const QString first = stages->stages()->entries().at(0).stageId;
    EXPECT_EQ(stages->stages()->entries().at(0).name, u8("阶段1"));
    // An empty target name is how the state says that a stage can't be deleted: there is no other
    // stage to take its content.
    EXPECT_TRUE(stages->deleteTargetName(first).isEmpty()) << "a single stage cannot be deleted";
    // Called in spite of the empty target, to show that the deletion itself refuses and not just
    // the name lookup.
    stages->deleteStage(first);
    settle();
    EXPECT_EQ(stages->stageCount(), 1);

    EXPECT_EQ(stages->nextStageName(), u8("阶段2"));
    stages->addStage(u8("  筹备期 "));
    ASSERT_TRUE(spinUntil([&] { return stages->stageCount() == 2; }));
    EXPECT_EQ(stages->focusedIndex(), 1) << "the new stage is focused";
    // A blank name adds nothing, which is why the test settles and counts again instead of waiting
    // for a change.
    stages->addStage(u8("   "));
    settle();
    EXPECT_EQ(stages->stageCount(), 2);
    stages->addStage(u8("收尾"));
    ASSERT_TRUE(spinUntil([&] { return stages->stageCount() == 3; }));
    EXPECT_EQ(stages->focusedIndex(), 2);

    const QString second = stages->stages()->entries().at(1).stageId;
    stages->renameStage(second, u8("准备"));
    ASSERT_TRUE(spinUntil([&] { return stages->stageName(second) == u8("准备"); }));
    EXPECT_TRUE(toasts().contains(u8("阶段已重命名")));

    // The strip scrolled by one and a half cards focuses the third stage.
    stages->stripScrolled(597);
    EXPECT_EQ(stages->focusedIndex(), 2);
    stages->stripScrolled(100);
    EXPECT_EQ(stages->focusedIndex(), 0);
    const QList<TaskDetailStageEntry> rows = stages->stages()->entries();
    EXPECT_EQ(rows[0].pillText, u8("进行中"));
    EXPECT_EQ(rows[2].pillText, u8("未开始"));

    // Deleting the first of three moves its content to the second and focuses the first place.
    EXPECT_EQ(stages->deleteTargetName(first), u8("准备"));
    // Puts the focus on the last stage beforehand, so that ending on index 0 shows that the
    // deletion moved it.
    stages->focusStage(2);
    stages->deleteStage(first);
    ASSERT_TRUE(spinUntil([&] { return stages->stageCount() == 2; }));
    EXPECT_EQ(stages->focusedIndex(), 0);
    EXPECT_TRUE(toasts().contains(u8("已删除「阶段1」，内容已迁移到「准备」")));
    // The stored document holds the same as the cache.
    const TaskStagesMap stored = waitFor(getTaskStagesOnce(db));
    EXPECT_EQ(stored.find(QString::number(id))->list().size(), 2);
}

// Where the strip of stage cards rests so that the focused stage's card shows whole: on a
// card's edge, as near to where it is as it can.
TEST_F(TaskDetailTest, theStripRestsOnACardsEdgeWithTheFocusedCardWhole)
{
    const qint64 id = addTask(u8("专项整治"), kNow.addDays(9));
    const QString key = QString::number(id);
    // The stages are stored before the state exists. Switching the mode on gives one and the loop
    // adds three; each write is waited for, which keeps their order.
    waitFor(enableMultiStages(db, key));
    for (const QString &name : {u8("整改"), u8("验收"), u8("总结")})
        waitFor(addStage(db, key, name));
    auto stages = attached<TaskDetailStagesState>(id);
    ASSERT_TRUE(spinUntil([&] { return stages->stageCount() == 4; }));
    struct Case
    {
        int focused;
        qreal offset;
        qreal viewWidth;
        // The index of the card at the left edge, not a pixel offset.
        int start;
    };
    // Cards 380 wide, 398 apart: a phone's strip holds one, a 716-wide pane one, a
    // 1174-wide pane two.
    const Case cases[] = {
        {0, 0, 392, 0},   {1, 0, 392, 1},  {3, 0, 392, 3},  {0, 1194, 392, 0}, {1, 80, 716, 1},   {0, 80, 716, 0},
        {2, 398, 716, 2}, {1, 0, 1174, 0}, {2, 0, 1174, 1}, {1, 796, 1174, 1}, {2, 398, 1174, 1}, {3, 380, 1174, 2},
    };
    for (const Case &c : cases) {
        stages->focusStage(c.focused);
        // Card n covers n * 398 to n * 398 + 380. In a view of 1174, card 2 ends at 1176, two
        // pixels beyond a strip resting at 0, so the strip has to start at card 1. With card 3
        // focused, starting at 1 would end at 1572, short of 1574, so it starts at 2.
        EXPECT_EQ(stages->stripStartFor(c.offset, c.viewWidth, 398, 380), c.start) << "case " << (&c - cases);
    }
}

TEST_F(TaskDetailTest, goingBackToOneStageIsRefusedWhileALaterStageHoldsContent)
{
    const qint64 id = addTask(u8("专项检查"), kNow.addDays(9));
    auto stages = attached<TaskDetailStagesState>(id);
    stages->pickMode(true);
    ASSERT_TRUE(spinUntil([&] { return stages->multi(); }));
    stages->addStage(u8("复查"));
    ASSERT_TRUE(spinUntil([&] { return stages->stageCount() == 2; }));
    const QString first = stages->stages()->entries().at(0).stageId;
    const QString second = stages->stages()->entries().at(1).stageId;
    // The first item names no stage and counts towards the first one, which makes that stage 100
    // percent done. The second names the later stage, and although it is not done, its presence is
    // enough to refuse the way back.
    waitFor(
        db.taskDao().saveChecklist(id, {ChecklistItem(QStringLiteral("c1"), u8("现场拍照"), true),
                                        ChecklistItem(QStringLiteral("c2"), u8("整改回访"), false, {}, {}, second)}));
    ASSERT_TRUE(spinUntil([&] {
        return stages->stages()->entries().at(1).percent == 0 && stages->stages()->entries().at(0).percent == 100;
    }));
    EXPECT_EQ(stages->stages()->entries().at(0).countsLine, u8("0 附件 · 1 子任务 · 0 通知单位"));

    QSignalSpy refused(stages.get(), &TaskDetailStagesState::refused);
    stages->pickMode(false);
    settle();
    // One refusal for one attempt; the signal goes out alongside the toast, and the mode stays as
    // it was.
    EXPECT_EQ(refused.count(), 1);
    EXPECT_TRUE(stages->multi());
    EXPECT_TRUE(toasts().contains(u8("多阶段已有内容，清空后方可切回单阶段")));

    // Deleting the second stage moves its row to the first; then going back works and the
    // first stage's own summary replaces the task's.
    waitFor(setStageSummary(db, QString::number(id), first, u8("第一阶段小结")));
    // With no later stage left, the first takes over the content, which clears the way for the
    // switch below.
    stages->deleteStage(second);
    ASSERT_TRUE(spinUntil([&] { return stages->stageCount() == 1; }));
    stages->pickMode(false);
    ASSERT_TRUE(spinUntil([&] { return !stages->multi(); }));
    EXPECT_TRUE(toasts().contains(u8("已切回单阶段")));
    const Task after = taskRow(id);
    EXPECT_EQ(after.workSummary(), u8("第一阶段小结"));
    // Back in single mode an item must not keep the id of a stage that no longer exists. The moved
    // item is the telling one, as the other never named a stage.
    for (const ChecklistItem &item : ChecklistItem::listFromJson(after.checklist()))
        EXPECT_FALSE(item.stage()) << item.text().toStdString();
}

// ---- Work summary ----

TEST_F(TaskDetailTest, aSummaryIsSavedAfter900MsWithoutTypingAndReadAgainLater)
{
    const qint64 id = addTask(u8("整理台账"), kNow.addDays(3));
    {
        // The inner scope destroys this state before the next one is made, so the text read later
        // can't come from its memory.
        auto summary = attached<TaskDetailSummaryState>(id);
        EXPECT_EQ(summary->entryText(), u8("记录"));
        EXPECT_EQ(summary->metaText(), u8("周报素材"));
        summary->enterEdit();
        ASSERT_TRUE(summary->editing());
        summary->textEdited(u8("已汇总"));
        timers.advance(500);
        summary->textEdited(u8("已汇总三季度台账"));
        // By now 500 + 899 ms have passed since the first keystroke but 899 since the last one, so
        // a timer that was not restarted would have fired.
        timers.advance(TaskDetailSummaryState::kIdleCommitMs - 1);
        // Lets a commit that came too early reach the database, so that the empty summary checked
        // below means something.
        settle();
        EXPECT_TRUE(summary->editing()) << "the pause restarted with the last keystroke";
        EXPECT_TRUE(taskRow(id).workSummary().isEmpty());
        timers.advance(1);
        // No waiting here: the editor closes as the timer fires, before the write is known to have
        // worked.
        EXPECT_FALSE(summary->editing());
        ASSERT_TRUE(spinUntil([&] { return summary->summary() == u8("已汇总三季度台账"); }));
        EXPECT_TRUE(toasts().contains(u8("工作小结已保存")));
        EXPECT_EQ(summary->entryText(), u8("编辑"));
    }
    // Another state over the same task, as after reopening the detail.
    auto reopened = attached<TaskDetailSummaryState>(id);
    EXPECT_EQ(reopened->summary(), u8("已汇总三季度台账"));
    EXPECT_EQ(taskRow(id).workSummary(), u8("已汇总三季度台账"));
}

TEST_F(TaskDetailTest, emptiedOrUnchangedEditorsKeepTheSummaryUnlessSaveClearsIt)
{
    const qint64 id = addTask(u8("写总结"), kNow.addDays(3), [](TasksCompanion &t) { t.workSummary = u8("原小结"); });
    auto summary = attached<TaskDetailSummaryState>(id);
    // The cases share one task and run in order. The one that clears the summary must stay last,
    // since the others need the original text in the row.
    const struct
    {
        const char *typed;
        bool viaSave;
        const char *stored;
    } cases[] = {
        {"", false, "原小结"},           // emptied, then focus lost
        {"  原小结 ", false, "原小结"},  // unchanged after trimming
        {"  原小结 ", true, "原小结"},
        {"", true, ""},  // emptied and saved: cleared
    };
    for (const auto &c : cases) {
        // Any write would stamp a later update time.
        clock.setNow(clock.now().addSecs(60));
        const QDateTime stampBefore = taskRow(id).updatedAt();
        summary->enterEdit();
        summary->textEdited(u8(c.typed));
        if (c.viaSave)
            summary->save();
        else
            summary->focusLost();
        // Leaving the editor and saving both close it; they differ on empty text, which is dropped
        // when focus is lost and stored when saved.
        settle();
        EXPECT_FALSE(summary->editing());
        EXPECT_EQ(taskRow(id).workSummary(), u8(c.stored)) << c.typed;
        // The clearing case is left out, because there a write is expected.
        if (QString::fromUtf8(c.stored) == u8("原小结")) {
            EXPECT_EQ(taskRow(id).updatedAt(), stampBefore) << "nothing written for " << c.typed;
        }
    }
    // Holds for the clearing save as well: it writes, but without the message for a saved summary.
    EXPECT_FALSE(toasts().contains(u8("工作小结已保存")));
}

TEST_F(TaskDetailTest, aFailedWriteKeepsTheTypedTextInTheEditor)
{
    const qint64 id = addTask(u8("统计报表"), kNow.addDays(3));
    auto summary = attached<TaskDetailSummaryState>(id);
    // The trigger covers updates that set this column, so the rest of the task could still be
    // written. RAISE(ABORT) makes the statement fail and leaves the row as it was.
    failWritesOf(QStringLiteral("CREATE TRIGGER refuse_summary BEFORE UPDATE OF work_summary ON tasks "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    summary->enterEdit();
    summary->textEdited(u8("不能丢的内容"));
    // Remembered because the session number has to grow when the editor opens again; a view that
    // still showed the old session would have no sign that its field needs the draft.
    const int sessionBefore = summary->editorSession();
    summary->focusLost();
    // The editor closes when the commit starts and opens again when the write fails, so this waits
    // for the reopening.
    ASSERT_TRUE(spinUntil([&] { return summary->editing(); }));
    EXPECT_EQ(summary->draft(), u8("不能丢的内容"));
    EXPECT_GT(summary->editorSession(), sessionBefore) << "the view fills its field again";
    EXPECT_TRUE(toasts().contains(TaskDetailSummaryState::kSaveFailed));
    EXPECT_TRUE(taskRow(id).workSummary().isEmpty());

    // Once writes work again, the kept text is saved.
    failWritesOf(QStringLiteral("DROP TRIGGER refuse_summary"));
    // Saved without typing again, so the text has to come from the draft that survived the
    // failure.
    summary->save();
    ASSERT_TRUE(spinUntil([&] { return taskRow(id).workSummary() == u8("不能丢的内容"); }));
}

TEST_F(TaskDetailTest, anEditorThatGoesAwayOpenSavesWhatWasTypedForItsOwnTask)
{
    const qint64 first = addTask(u8("甲"), kNow.addDays(3));
    const qint64 second = addTask(u8("乙"), kNow.addDays(3));
    auto summary = attached<TaskDetailSummaryState>(first);
    summary->enterEdit();
    summary->textEdited(u8("写给甲的"));
    // The open draft belongs to the first task and must be written under that id before the state
    // turns to the second one.
    summary->setTaskId(second);
    ASSERT_TRUE(spinUntil([&] { return taskRow(first).workSummary() == u8("写给甲的"); }));
    EXPECT_FALSE(summary->editing());
    // Editing starts once the second task's row has arrived.
    ASSERT_TRUE(spinUntil([&] { return !container->tasks().taskByIdProvider(second)->isLoading(); }));
    summary->enterEdit();
    ASSERT_TRUE(summary->editing());
    summary->textEdited(u8("写给乙的"));
    // Destroys the state with its editor open. The write it starts on the way out has to finish
    // without the state.
    summary.reset();
    ASSERT_TRUE(spinUntil([&] { return taskRow(second).workSummary() == u8("写给乙的"); }));
    // An idle timer left behind would later fire for a state that no longer exists.
    EXPECT_EQ(timers.pendingCount(), 0);
}

TEST_F(TaskDetailTest, aStagesSummaryGoesToItsStageAndTheFirstStageFallsBackToTheTask)
{
    const qint64 id = addTask(u8("分阶段"), kNow.addDays(3), [](TasksCompanion &t) { t.workSummary = u8("任务小结"); });
    auto stages = attached<TaskDetailStagesState>(id);
    stages->pickMode(true);
    ASSERT_TRUE(spinUntil([&] { return stages->multi(); }));
    stages->addStage(u8("二"));
    ASSERT_TRUE(spinUntil([&] { return stages->stageCount() == 2; }));
    const QString first = stages->stages()->entries().at(0).stageId;
    const QString second = stages->stages()->entries().at(1).stageId;

    // Two states over one task, told apart by their stage id alone, as the cards of two stages
    // are.
    auto firstCard = attached<TaskDetailSummaryState>(id);
    firstCard->setStageId(first);
    auto secondCard = attached<TaskDetailSummaryState>(id);
    secondCard->setStageId(second);
    // The first stage has no summary of its own yet and shows the task's; a later stage has no
    // such fallback and starts empty.
    EXPECT_EQ(firstCard->summary(), u8("任务小结"));
    EXPECT_TRUE(secondCard->summary().isEmpty());

    secondCard->enterEdit();
    secondCard->textEdited(u8("第二阶段进展"));
    timers.advance(TaskDetailSummaryState::kIdleCommitMs);
    ASSERT_TRUE(spinUntil([&] { return secondCard->summary() == u8("第二阶段进展"); }));
    EXPECT_EQ(taskRow(id).workSummary(), u8("任务小结")) << "the task's own summary stays";
    const TaskStagesMap stored = waitFor(getTaskStagesOnce(db));
    // Stage summaries are kept in the stages document under the stage's id, not in the task row.
    EXPECT_EQ(stored.find(QString::number(id))->sum().value(second), u8("第二阶段进展"));

    // A failed stage write keeps the text as well.
    failWritesOf(QStringLiteral("CREATE TRIGGER refuse_stages BEFORE UPDATE ON app_settings "
                                "WHEN NEW.key = 'sync_kv_task_stages' BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    firstCard->enterEdit();
    firstCard->textEdited(u8("第一阶段进展"));
    firstCard->focusLost();
    ASSERT_TRUE(spinUntil([&] { return firstCard->editing(); }));
    EXPECT_EQ(firstCard->draft(), u8("第一阶段进展"));
    // The draft and the stored text stay apart after the failure: the typed text waits in the
    // editor, while the summary still falls back to the task's.
    EXPECT_EQ(firstCard->summary(), u8("任务小结"));
}

}  // namespace
