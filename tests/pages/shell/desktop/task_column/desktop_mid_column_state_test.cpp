#include "pages/shell/desktop/task_column/desktop_mid_column_state.h"

#include "core/db/task_dao.h"
#include "core/db/typed_table.h"
#include "core/tasks/task_line_search.h"
#include "core/tasks/timeline.h"
#include "design_system/task_line_row.h"
#include "pages/shell/desktop/desktop_shell_state.h"
#include "pages/shell/desktop/desktop_state.h"
#include "pages/tasks/search/task_search_state.h"
#include "providers/container_fixture.h"
#include "providers/task_row_changes.h"
#include "support/qt_printers.h"
#include "support/settle.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

QList<qint64> ids(const QVariantList &values)
{
    QList<qint64> out;
    for (const QVariant &value : values)
        out << value.toLongLong();
    return out;
}

// The desktop column's state over a container with five open tasks due one to five days
// ahead (listed in that order) and one done task.
class DesktopMidColumnTest : public ContainerTest
{
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        for (int day = 1; day <= 5; ++day)
            open << addTask(QStringLiteral("任务%1").arg(day), kNow.addDays(day));
        done = addTask(QStringLiteral("已办的报表"), kNow.addDays(-3));
        waitFor(db.taskDao().updateStatus(done, TaskStatus::done, kNow));
        toast.useTimers(toastTimers);
        toast.setHostWidth(1280);
        column.setToast(&toast);
        column.attach(*container);
        ASSERT_TRUE(spinUntil([this] { return column.model()->visibleOrder().size() == 6; }));
    }

    DesktopState &desktop() { return DesktopState::of(*container); }
    const TaskSelectionState &selection() { return desktop().selection.value(); }
    std::optional<qint64> shown() { return desktop().selectedTask.value(); }
    QStringList toasts() { return toast.cards()->heldMessages(); }

    QList<qint64> open;
    qint64 done = 0;
    ManualTimerSource toastTimers;
    AppToast toast;
    DesktopMidColumnState column;
};

TEST_F(DesktopMidColumnTest, mouseClicksWorkTheSelectionAndTouchTapsAlwaysOpenTheTask)
{
    // A plain click with nothing selected shows the task.
    column.tapRow(open[0], true, false, false);
    EXPECT_EQ(shown(), open[0]);
    EXPECT_FALSE(selection().active());

    column.tapRow(open[1], true, true, false);
    column.tapRow(open[3], true, false, true);
    EXPECT_EQ(selection().ids, (QList<qint64>{open[1], open[2], open[3]}));
    EXPECT_EQ(column.selectedCount(), 3);
    // Handled by the selection: the detail pane keeps its task.
    EXPECT_EQ(shown(), open[0]);

    // A plain click while selecting toggles.
    column.tapRow(open[2], true, false, false);
    EXPECT_EQ(selection().ids, (QList<qint64>{open[1], open[3]}));

    // A finger opens the task and leaves the selection alone.
    column.tapRow(open[4], false, true, false);
    EXPECT_EQ(shown(), open[4]);
    EXPECT_EQ(selection().ids, (QList<qint64>{open[1], open[3]}));

    // A blank tap clears with the mouse only.
    column.blankTap(false);
    EXPECT_TRUE(selection().active());
    column.blankTap(true);
    EXPECT_FALSE(selection().active());
}

TEST_F(DesktopMidColumnTest, theSearchNarrowsTheListAndSelectAllTakesOnlyTheListedRows)
{
    desktop().search.set(QStringLiteral("  任务2 "));
    drainEvents();
    EXPECT_EQ(column.model()->visibleOrder(), (QList<qint64>{open[1]}));
    column.selectAll();
    EXPECT_EQ(selection().ids, (QList<qint64>{open[1]}));
    EXPECT_EQ(selection().anchor, std::nullopt);

    // Selected rows that a later search hides stay selected.
    desktop().search.set(QStringLiteral("报表"));
    drainEvents();
    EXPECT_EQ(column.model()->visibleOrder(), (QList<qint64>{done}));
    EXPECT_EQ(selection().ids, (QList<qint64>{open[1]}));

    desktop().search.set(QStringLiteral("不存在"));
    drainEvents();
    EXPECT_TRUE(column.listEmpty());
    EXPECT_EQ(column.emptyKind(), QStringLiteral("search"));
    EXPECT_EQ(column.emptyText(), QStringLiteral("没有匹配「不存在」的任务"));

    // Blanks filter nothing but still count as a search text for the empty state.
    desktop().search.set(QStringLiteral("   "));
    drainEvents();
    EXPECT_EQ(column.model()->visibleOrder().size(), 6);
}

// The search field's edits reach the list after a pause in typing: until then the field
// reads back what was typed and the list stays as it was; quick edits pass on once.
TEST_F(DesktopMidColumnTest, theSearchFieldPassesItsTextOnAfterAPauseInTyping)
{
    DesktopShellState field;
    field.attach(*container);
    QSignalSpy passed(&desktop().search, &ProviderNotifier::changed);
    field.setSearchText(QStringLiteral("任"));
    field.setSearchText(QStringLiteral("任务"));
    field.setSearchText(QStringLiteral("任务3"));
    EXPECT_EQ(field.searchText(), QStringLiteral("任务3"));
    EXPECT_EQ(desktop().search.value(), QString());
    drainEvents();
    EXPECT_EQ(column.model()->visibleOrder().size(), 6);

    ASSERT_TRUE(spinUntil([this] { return desktop().search.value() == QStringLiteral("任务3"); }));
    EXPECT_EQ(passed.count(), 1);
    ASSERT_TRUE(spinUntil([this] { return column.model()->visibleOrder().size() == 1; }));
    EXPECT_EQ(column.model()->visibleOrder(), (QList<qint64>{open[2]}));
    EXPECT_EQ(field.searchText(), QStringLiteral("任务3"));

    // A field that goes away (the column hidden) still passes its last edit on.
    {
        DesktopShellState leaving;
        leaving.attach(*container);
        leaving.setSearchText(QStringLiteral("报表"));
    }
    EXPECT_EQ(desktop().search.value(), QStringLiteral("报表"));
}

TEST_F(DesktopMidColumnTest, filtersNarrowTheListAndShowTheirChips)
{
    container->taskList().taskFilterProvider()->setValue(TaskFilter::done);
    drainEvents();
    EXPECT_EQ(column.model()->visibleOrder(), (QList<qint64>{done}));
    EXPECT_EQ(column.statusChip(), QStringLiteral("办结"));
    container->taskList().categoryFilterProvider()->set(QStringLiteral("会议"));
    drainEvents();
    EXPECT_TRUE(column.listEmpty());
    EXPECT_EQ(column.emptyText(), QStringLiteral("没有符合筛选的任务"));
    EXPECT_EQ(column.categoryChip(), QStringLiteral("会议"));

    column.clearCategoryFilter();
    column.clearStatusFilter();
    drainEvents();
    EXPECT_EQ(column.categoryChip(), QString());
    EXPECT_EQ(column.statusChip(), QString());
    EXPECT_EQ(column.model()->visibleOrder().size(), 6);
}

TEST_F(DesktopMidColumnTest, aRightClickWhileTasksAreSelectedOpensTheBatchMenuOfTheSelection)
{
    column.tapRow(open[0], true, true, false);
    column.tapRow(done, true, true, false);
    std::unique_ptr<RadialMenuSession> menu(column.openMenu(open[4], 500, 400, 1280, 800));
    QStringList labels;
    for (const RadialActionItem &item : menu->items())
        labels << item.label;
    EXPECT_EQ(labels, (QStringList{"办结 1", "撤销办结 1", "删除 2"}));
    EXPECT_EQ(menu->title(), QStringLiteral("已选 2"));

    column.clearSelection();
    std::unique_ptr<RadialMenuSession> single(column.openMenu(done, 500, 400, 1280, 800));
    labels.clear();
    for (const RadialActionItem &item : single->items())
        labels << item.label;
    EXPECT_EQ(labels, (QStringList{"分享", "删除"}));
}

TEST_F(DesktopMidColumnTest, theSelectionBarCompletesEverySelectedTaskClearsTheSelectionAndUndoes)
{
    column.tapRow(open[0], true, true, false);
    column.tapRow(open[2], true, true, false);
    column.tapRow(done, true, true, false);
    column.completeSelection();
    ASSERT_TRUE(spinUntil([this] { return !selection().active(); }));
    for (qint64 id : {open[0], open[2], done})
        EXPECT_EQ(waitFor(db.taskDao().getById(id))->status(), TaskStatus::done);
    EXPECT_EQ(waitFor(db.taskDao().getById(open[1]))->status(), TaskStatus::progress);
    ASSERT_TRUE(spinUntil([this] { return toasts().contains(QStringLiteral("已办结 3 条")); }));

    toast.cards()->tapAction(toast.cards()->rowCount() - 1);
    ASSERT_TRUE(spinUntil([this] { return toasts().contains(QStringLiteral("已撤销办结")); }));
    EXPECT_EQ(waitFor(db.taskDao().getById(open[0]))->status(), TaskStatus::progress);
}

TEST_F(DesktopMidColumnTest, deletingAsksFirstAndOnlyAConfirmedAnswerMovesTasksToTheRecycleBin)
{
    QVariantList asked;
    int askedCount = 0;
    QObject::connect(column.runs(), &DesktopTaskRuns::deleteConfirmationRequested,
                     [&](const QVariantList &ids, int count) {
                         asked = ids;
                         askedCount = count;
                     });
    column.tapRow(open[1], true, true, false);
    column.tapRow(open[3], true, true, false);
    column.deleteSelection();
    EXPECT_EQ(ids(asked), (QList<qint64>{open[1], open[3]}));
    EXPECT_EQ(askedCount, 2);
    // Nothing is written before the answer, and the selection is kept.
    EXPECT_FALSE(waitFor(db.taskDao().getById(open[1]))->deletedAt());
    EXPECT_TRUE(selection().active());

    column.runs()->deleteConfirmed(asked);
    ASSERT_TRUE(spinUntil([this] { return toasts().contains(QStringLiteral("已移入回收站 2 条")); }));
    EXPECT_TRUE(waitFor(db.taskDao().getById(open[3]))->deletedAt());
    EXPECT_FALSE(selection().active());
}

TEST_F(DesktopMidColumnTest, sharingSeveralTasksOpensOnePickerAfterTheOtherAndSkipsDeletedOnes)
{
    QList<qint64> pickers;
    QObject::connect(column.runs(), &DesktopTaskRuns::sharePickerRequested, [&](double id) { pickers << qint64(id); });
    waitFor(db.taskDao().deleteTask(open[1]));
    column.runs()->runShare({open[0], open[1], open[2]});
    ASSERT_TRUE(spinUntil([&] { return pickers.size() == 1; }));
    EXPECT_TRUE(toasts().contains(QStringLiteral("将依次分享 3 条任务")));
    drainEvents();
    EXPECT_EQ(pickers, (QList<qint64>{open[0]}));

    column.runs()->sharePickerClosed();
    ASSERT_TRUE(spinUntil([&] { return pickers.size() == 2; }));
    EXPECT_EQ(pickers, (QList<qint64>{open[0], open[2]}));
}

TEST_F(DesktopMidColumnTest, aPostponementInTheAfternoonCarriesTheAfternoonWhateverTheColumnsMorningNow)
{
    const QDateTime afternoon(kNow.date(), QTime(15, 42, 7));
    clock.setNow(afternoon);
    ASSERT_EQ(container->foundation().nowProvider(), kNow) << "the column's day still began in the morning";
    column.runs()->postponeTo(double(open[0]), kNow.addDays(6));
    ASSERT_TRUE(spinUntil([&] { return waitFor(db.taskDao().getById(open[0]))->deadline() == kNow.addDays(6); }));
    EXPECT_EQ(waitFor(db.taskDao().getById(open[0]))->updatedAt(), afternoon);
}

TEST_F(DesktopMidColumnTest, theDoneCircleCompletesAnOpenRowAndReopensADoneOne)
{
    column.toggleMode();
    drainEvents();
    ASSERT_TRUE(column.todoMode());
    column.toggleDone(open[2]);
    ASSERT_TRUE(spinUntil([this] { return toasts().contains(QStringLiteral("已办结")); }));
    EXPECT_EQ(waitFor(db.taskDao().getById(open[2]))->status(), TaskStatus::done);
    ASSERT_TRUE(spinUntil([this] { return column.model()->statuses().value(open[2]) == TaskStatus::done; }));

    column.toggleDone(done);
    ASSERT_TRUE(spinUntil([this] { return toasts().contains(QStringLiteral("已撤销办结")); }));
    EXPECT_EQ(waitFor(db.taskDao().getById(done))->status(), TaskStatus::progress);
}

TEST_F(DesktopMidColumnTest, inToDoModeAShiftRangeFollowsTheToDoOrderWithDoneRowsAmongTheOpenOnes)
{
    column.toggleMode();
    drainEvents();
    // Newest registration first: equal creation times list the larger id first.
    const QList<qint64> order = column.model()->visibleOrder();
    ASSERT_EQ(order.size(), 6);
    EXPECT_EQ(order.first(), done);
    column.tapRow(order[0], true, true, false);
    column.tapRow(order[2], true, false, true);
    EXPECT_EQ(selection().ids, order.mid(0, 3));
}

}  // namespace

namespace {

// One entry of the task column as a view sees it.
struct MidPatchRow
{
    QString key;
    // The bucket and the task id the entry carries beside its row.
    QString bucket;
    double taskId = 0;
    TaskLineItem row;
    QString title;
    int count = 0;
    bool expanded = false;
    bool first = false;
    bool lastInGroup = false;

    bool operator==(const MidPatchRow &) const = default;
};

MidPatchRow midPatchRowAt(const DesktopTaskListModel &model, int at)
{
    const QModelIndex index = model.index(at);
    const auto role = [&](DesktopTaskListModel::Role r) { return model.data(index, r); };
    return {role(DesktopTaskListModel::KeyRole).toString(),
            role(DesktopTaskListModel::BucketRole).toString(),
            role(DesktopTaskListModel::TaskIdRole).toDouble(),
            role(DesktopTaskListModel::RowRole).value<TaskLineRow>().item(),
            role(DesktopTaskListModel::TitleRole).toString(),
            role(DesktopTaskListModel::CountRole).toInt(),
            role(DesktopTaskListModel::ExpandedRole).toBool(),
            role(DesktopTaskListModel::FirstRole).toBool(),
            role(DesktopTaskListModel::LastInGroupRole).toBool()};
}

QList<MidPatchRow> midPatchRowsOf(const DesktopTaskListModel &model)
{
    QList<MidPatchRow> rows;
    for (int at = 0; at < model.rowCount(); ++at)
        rows.append(midPatchRowAt(model, at));
    return rows;
}

// What a view holds when it follows the model only by its signals: rows read when they are
// inserted, reset or reported changed, moved and removed as told.
class MidPatchMirror
{
public:
    explicit MidPatchMirror(const DesktopTaskListModel &model) : m_model(model)
    {
        m_rows = midPatchRowsOf(model);
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context,
                         [this] { m_rows = midPatchRowsOf(m_model); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex &, int first, int last) {
                             for (int at = first; at <= last; ++at)
                                 m_rows.insert(at, midPatchRowAt(m_model, at));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex &, int first, int last) { m_rows.remove(first, last - first + 1); });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &m_context,
                         [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                             const QList<MidPatchRow> moved = m_rows.mid(first, last - first + 1);
                             m_rows.remove(first, last - first + 1);
                             const int at = to > first ? to - int(moved.size()) : to;
                             for (int i = 0; i < moved.size(); ++i)
                                 m_rows.insert(at + i, moved[i]);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex &from, const QModelIndex &to) {
                             for (int at = from.row(); at <= to.row(); ++at)
                                 m_rows[at] = midPatchRowAt(m_model, at);
                         });
    }

    const QList<MidPatchRow> &rows() const { return m_rows; }

private:
    const DesktopTaskListModel &m_model;
    QObject m_context;
    QList<MidPatchRow> m_rows;
};

// What the task list's stream says with the lists a step's writes make: the tasks each one
// changed (a write naming its rows), nothing at all (a write that changed no row: no new list),
// or not which (a full read).
enum class MidPatchTold { rows, noNewList, fullRead };

struct MidPatchStep
{
    const char *what;
    std::function<void()> write;
    MidPatchTold told = MidPatchTold::rows;
};

// Follows the task list and checks, for each new list, the ids its stream told against the
// lists compared; counts per step the lists that came told and untold.
class MidPatchToldTap
{
public:
    explicit MidPatchToldTap(StreamProvider<std::vector<Task>> &tasks) : m_tasks(tasks), m_list(tasks.shared())
    {
        QObject::connect(&tasks, &ProviderNotifier::changed, &m_context, [this] {
            const std::shared_ptr<const std::vector<Task>> next = m_tasks.shared();
            if (next == m_list)
                return;
            const std::optional<QSet<qint64>> told = m_tasks.changedIdsSince(m_list);
            ++(told ? m_told : m_notTold);
            m_lastTold = told.has_value();
            if (told && *told != changedRowIds(*m_list, *next))
                ++m_wrong;
            m_list = next;
        });
    }
    void startStep() { m_told = m_notTold = m_wrong = 0; }
    int told() const { return m_told; }
    int notTold() const { return m_notTold; }
    int wrong() const { return m_wrong; }
    bool lastTold() const { return m_lastTold; }

private:
    StreamProvider<std::vector<Task>> &m_tasks;
    QObject m_context;
    std::shared_ptr<const std::vector<Task>> m_list;
    int m_told = 0;
    int m_notTold = 0;
    int m_wrong = 0;
    bool m_lastTold = false;
};

// The column's rows, what a view following its signals shows, and its tables of order, status
// and deadline equal those of a model made afresh from a full read of the tasks (with the same
// search text and fold), and the row providers equal a fresh build.
void midPatchExpectAFreshColumn(ProviderContainer &container, DesktopMidColumnState &column,
                                const MidPatchMirror &mirror, TaskListMode mode)
{
    const std::vector<Task> &tasks = container.tasks().tasksProvider().valueOrEmpty();
    const std::optional<QSet<qint64>> demo(container.account().guestDemoTaskIdsProvider().value());
    const QSet<qint64> withAttachments = container.tasks().taskAttachmentIdsProvider().value();
    const QString search = DesktopState::of(container).search.value();
    DesktopTaskListModel reference;
    if (mode == TaskListMode::todo) {
        const QList<TaskLineItem> fresh =
            buildTodoItems(tasks, container.foundation().nowProvider(), withAttachments, demo);
        EXPECT_EQ(container.taskList().todoItemsProvider().value(), fresh);
        reference.showTodo(searchTodoItems(fresh, search));
    } else {
        const QList<TimelineGroupData> fresh =
            buildTimelineGroups(tasks, container.foundation().nowProvider(), withAttachments, demo);
        EXPECT_EQ(container.taskList().timelineGroupsProvider().value(), fresh);
        reference.showTimeline(searchTimelineGroups(fresh, search));
    }
    if (reference.doneFolded() != column.doneFolded())
        reference.toggleDoneFold();
    EXPECT_EQ(midPatchRowsOf(*column.model()), midPatchRowsOf(reference));
    EXPECT_EQ(mirror.rows(), midPatchRowsOf(reference));
    EXPECT_EQ(column.model()->visibleOrder(), reference.visibleOrder());
    EXPECT_EQ(column.model()->statuses(), reference.statuses());
    for (qint64 id : reference.visibleOrder())
        EXPECT_EQ(column.model()->deadlineOf(id), reference.deadlineOf(id)) << id;
    EXPECT_EQ(column.listEmpty(), reference.visibleOrder().isEmpty());
}

// Runs a table of writes of every kind over the column in `mode`. After each the column has
// brought its rows up to date from the tasks that changed; the rows it shows, and what a view
// following its signals shows, equal the rows made afresh from a full read of the tasks, and
// so do its tables of status and deadline. A reader that kept the task list of before a write
// still holds that list as it was.
void midPatchFollowsEveryKindOfWrite(ProviderContainer &container, AppDatabase &db, DesktopMidColumnState &column,
                                     QList<qint64> &open, const std::function<qint64(QString, QDateTime)> &addTask,
                                     const QDateTime &now, TaskListMode mode)
{
    TaskDao &dao = db.taskDao();
    DesktopState &desktop = DesktopState::of(container);
    container.taskList().taskListModeProvider()->set(mode);
    // More tasks on shared days, so that rows come and go between neighbours.
    for (int i = 0; i < 6; ++i)
        open << addTask(QStringLiteral("批次%1").arg(i), now.addDays(i % 3 - 1).addSecs(3600 * (i % 2)));
    settle(db);
    drainEvents();
    ASSERT_EQ(column.todoMode(), mode == TaskListMode::todo);
    MidPatchMirror mirror(*column.model());
    MidPatchToldTap tap(container.tasks().tasksProvider());
    // The global search sheet, open through every write.
    TaskSearchState search;
    search.attach(container);

    const std::vector<MidPatchStep> steps{
        {"a rename in place", [&] { waitFor(dao.saveName(open[2], QStringLiteral("改名的任务"))); }},
        {"a write that changes no row: the same name again",
         [&] {
             waitFor(db.run([id = open[2]](SqlConnection &c) {
                 updateRows(c, TasksCompanion{.name = QStringLiteral("改名的任务")}, QStringLiteral("id = ?"), {id});
             }));
         },
         MidPatchTold::noNewList},
        {"a completion moves the row to the done group",
         [&] { waitFor(dao.updateStatus(open[0], TaskStatus::done, now)); }},
        {"the done group unfolded, then a second completion",
         [&] {
             column.toggleDoneFold();
             waitFor(dao.updateStatus(open[6], TaskStatus::done, now));
         }},
        {"a reopened task goes back among the open ones",
         [&] { waitFor(dao.updateStatus(open[0], TaskStatus::progress, now)); }},
        {"a postponement to a later day", [&] { waitFor(dao.postponeTask(open[7], now.addDays(9))); }},
        {"a deadline brought to yesterday", [&] { waitFor(dao.postponeTask(open[4], now.addDays(-1))); }},
        {"a new task between rows of the same deadline",
         [&] { open << addTask(QStringLiteral("插入"), now.addDays(-1)); }},
        {"a task registered before all others arrives",
         [&] {
             TasksCompanion task = TasksCompanion::insert(QStringLiteral("早登记"), TaskSource::other, now,
                                                          now.addDays(2), TaskStatus::progress, TaskPriority::mid);
             task.category = QStringLiteral("任务");
             task.createdAt = now.addDays(-40);
             open << waitFor(dao.insertTask(task));
         }},
        {"the only overdue rows completed: their group goes",
         [&] {
             QList<qint64> overdue;
             for (const Task &task : container.tasks().tasksProvider().valueOrEmpty()) {
                 if (task.status() != TaskStatus::done && task.deadline().date() < now.date())
                     overdue << task.id();
             }
             ASSERT_FALSE(overdue.isEmpty());
             for (qint64 id : overdue)
                 waitFor(dao.updateStatus(id, TaskStatus::done, now));
         }},
        {"a task to the recycle bin and one deleted for good",
         [&] {
             waitFor(dao.softDeleteTask(open[1]));
             waitFor(dao.deleteTask(open[3]));
         }},
        {"restored from the recycle bin", [&] { waitFor(dao.restoreTask(open[1])); }},
        {"writes in quick succession without waiting",
         [&] {
             dao.saveName(open[5], QStringLiteral("连写"));
             dao.postponeTask(open[8], now.addDays(-2));
             waitFor(dao.softDeleteTask(open[9]));
         }},
        {"the done rows folded again, then a completion",
         [&] {
             column.toggleDoneFold();
             waitFor(dao.updateStatus(open[10], TaskStatus::done, now));
         }},
        {"a search text, then a write that a search row shows",
         [&] {
             desktop.search.set(QStringLiteral("任务"));
             settle(db);
             drainEvents();
             waitFor(dao.saveName(open[2], QStringLiteral("改名的任务二")));
         }},
        {"a write that takes a row out of the search",
         [&] { waitFor(dao.saveName(open[2], QStringLiteral("别的名字"))); }},
        {"the search cleared, then many tasks changed in one job",
         [&] {
             desktop.search.set(QString());
             settle(db);
             drainEvents();
             waitFor(db.run([](SqlConnection &c) {
                 updateRows(c, TasksCompanion{.progress = 40}, QStringLiteral("deleted_at IS NULL"));
             }));
         }},
        {"every open task completed",
         [&] {
             for (const Task &task : container.tasks().tasksProvider().valueOrEmpty()) {
                 if (task.status() != TaskStatus::done)
                     waitFor(dao.updateStatus(task.id(), TaskStatus::done, now));
             }
         }},
        {"everything removed", [&] { waitFor(db.deleteAllLocalData()); }, MidPatchTold::fullRead},
        {"a first task after that", [&] { open << addTask(QStringLiteral("重来"), now); }},
    };
    for (const MidPatchStep &step : steps) {
        SCOPED_TRACE(step.what);
        // A reader keeps the task list of before the write, and a copy of it to compare with.
        const std::shared_ptr<const std::vector<Task>> kept = container.tasks().tasksProvider().shared();
        ASSERT_TRUE(kept);
        const std::vector<Task> keptCopy = *kept;
        tap.startStep();
        step.write();
        settle(db);
        drainEvents();
        EXPECT_EQ(*kept, keptCopy);
        // The tasks told with each new list are those a comparison finds.
        EXPECT_EQ(tap.wrong(), 0);
        switch (step.told) {
        case MidPatchTold::rows:
            EXPECT_GT(tap.told(), 0);
            EXPECT_EQ(tap.notTold(), 0);
            break;
        case MidPatchTold::noNewList:
            EXPECT_EQ(tap.told() + tap.notTold(), 0);
            EXPECT_EQ(container.tasks().tasksProvider().shared(), kept);
            break;
        case MidPatchTold::fullRead:
            EXPECT_FALSE(tap.lastTold());
            break;
        }
        midPatchExpectAFreshColumn(container, column, mirror, mode);
        // It lists what a sheet opened now lists, line for line.
        TaskSearchState freshSearch;
        freshSearch.attach(container);
        EXPECT_TRUE(search.results()->lines() == freshSearch.results()->lines());
        EXPECT_EQ(search.taskCount(), int(container.tasks().tasksProvider().valueOrEmpty().size()));
    }
    // The steps reached the column (it did not stay as it began).
    EXPECT_EQ(column.model()->visibleOrder(), QList<qint64>{open.back()});
}

}  // namespace

TEST_F(DesktopMidColumnTest, rowsUpdatedFromTheChangedTasksEqualAFreshBuildAfterEveryKindOfWrite)
{
    midPatchFollowsEveryKindOfWrite(
        *container, db, column, open,
        [this](const QString &name, const QDateTime &deadline) { return addTask(name, deadline); }, kNow,
        TaskListMode::timeline);
}

TEST_F(DesktopMidColumnTest, toDoRowsUpdatedFromTheChangedTasksEqualAFreshBuildAfterEveryKindOfWrite)
{
    midPatchFollowsEveryKindOfWrite(
        *container, db, column, open,
        [this](const QString &name, const QDateTime &deadline) { return addTask(name, deadline); }, kNow,
        TaskListMode::todo);
}

namespace {

// The most row signals of a list change that is still followed place by place (then one
// removal and one insertion).
constexpr int kMidSearchFewPlaces = 66;

// Types a search over a column of 1,200 tasks (names with numbers, spread over overdue, today,
// later and done groups) and writes while it shows: typing narrows the list in hundreds of
// places, a backspace widens it, clearing brings every row back. After each step the column
// equals a fresh build (rows, what a view following its signals holds, tables); the model
// never resets (a view would make every delegate again); a step that changes the list in
// hundreds of places reaches the view as one removal and one insertion, any other in a bounded
// number of row signals (a few dozen places are still followed one by one), each write while
// searching in a few, never one signal per place.
void midSearchStepsEqualAFreshColumn(ProviderContainer &container, AppDatabase &db, DesktopMidColumnState &column,
                                     const QDateTime &now, TaskListMode mode)
{
    TaskDao &dao = db.taskDao();
    DesktopState &desktop = DesktopState::of(container);
    container.taskList().taskListModeProvider()->set(mode);
    waitFor(db.run([now](SqlConnection &c) {
        for (int n = 1; n <= 1200; ++n) {
            TasksCompanion task = TasksCompanion::insert(
                QStringLiteral("事项%1").arg(n), TaskSource::other, now, now.addDays(n % 9 - 2).addSecs(60 * (n % 5)),
                n % 11 == 0 ? TaskStatus::done : TaskStatus::progress, TaskPriority::mid);
            task.category = QStringLiteral("任务");
            task.createdAt = now.addSecs(-60 * n);
            insertRow(c, task);
        }
    }));
    settle(db);
    drainEvents();
    ASSERT_EQ(column.todoMode(), mode == TaskListMode::todo);
    const auto idNamed = [&container](const QString &name) {
        for (const Task &task : container.tasks().tasksProvider().valueOrEmpty()) {
            if (task.name() == name)
                return task.id();
        }
        return qint64(0);
    };
    DesktopTaskListModel &model = *column.model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    MidPatchMirror mirror(model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
    const auto search = [&](const QString &text) { return [&, text] { desktop.search.set(text); }; };
    const struct
    {
        const char *what;
        std::function<void()> step;
        // The most row insertions and removals the step may reach the view with.
        int signalBound;
    } steps[] = {
        {"the first key narrows every group", search(QStringLiteral("1")), 2},
        {"a second key narrows further", search(QStringLiteral("12")), kMidSearchFewPlaces},
        {"a backspace widens again", search(QStringLiteral("1")), kMidSearchFewPlaces},
        {"a shown task completed while searching",
         [&] { waitFor(dao.updateStatus(idNamed(QStringLiteral("事项31")), TaskStatus::done, now)); }, 4},
        {"a shown task renamed out of the search",
         [&] { waitFor(dao.saveName(idNamed(QStringLiteral("事项41")), QStringLiteral("改名"))); }, 4},
        {"a hidden task renamed into it",
         [&] { waitFor(dao.saveName(idNamed(QStringLiteral("事项42")), QStringLiteral("改名1"))); }, 4},
        {"the done rows unfolded while searching", [&] { column.toggleDoneFold(); }, 2},
        {"a search in other places", search(QStringLiteral("3")), kMidSearchFewPlaces},
        {"the search cleared: every row comes back", search(QString()), 2},
        {"a search that finds nothing", search(QStringLiteral("没有")), 2},
        {"and one that finds rows again", search(QStringLiteral("事项2")), kMidSearchFewPlaces},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        resets.clear();
        inserts.clear();
        removes.clear();
        s.step();
        settle(db);
        drainEvents();
        midPatchExpectAFreshColumn(container, column, mirror, mode);
        EXPECT_EQ(resets.size(), 0);
        EXPECT_LE(inserts.size() + removes.size(), s.signalBound);
    }
}

}  // namespace

TEST_F(DesktopMidColumnTest, searchKeysAndWritesWhileSearchingReachTheViewInFewRangesAndEqualAFreshBuild)
{
    for (const TaskListMode mode : {TaskListMode::timeline, TaskListMode::todo}) {
        SCOPED_TRACE(mode == TaskListMode::todo ? "to-do" : "timeline");
        desktop().search.set(QString());
        midSearchStepsEqualAFreshColumn(*container, db, column, kNow, mode);
        waitFor(db.deleteAllLocalData());
        settle(db);
        drainEvents();
    }
}
