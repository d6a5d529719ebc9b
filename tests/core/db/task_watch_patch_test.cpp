// The task watches patch their last list from the rows a write changed; whatever the writes,
// the list they deliver is the one a full read gives at that moment.
#include "support/stream_recorder.h"
#include "task_dao_tasks_fixture.h"

#include <functional>
#include <vector>

namespace {

std::vector<qint64> patchTestIdsOf(const std::vector<Task> &tasks)
{
    std::vector<qint64> ids;
    for (const Task &task : tasks)
        ids.push_back(task.id());
    return ids;
}

class TaskWatchPatchTest : public TaskDaoTasksTest
{
protected:
    // What each watched list would be if read in full now.
    std::vector<Task> liveNow()
    {
        return rows<TasksTable>(QStringLiteral("WHERE deleted_at IS NULL ORDER BY deadline, id"));
    }
    std::vector<Task> everyNow() { return rows<TasksTable>(QStringLiteral("ORDER BY deadline, id")); }
    std::vector<Task> binNow()
    {
        return rows<TasksTable>(QStringLiteral("WHERE deleted_at IS NOT NULL ORDER BY deleted_at DESC, id DESC"));
    }

    // Pulled records, as a sync pull writes them: each in its own job.
    void pull(const std::vector<std::pair<qint64, QDateTime>> &records, const QDateTime &updatedAt)
    {
        for (const auto &[id, deadline] : records) {
            TasksCompanion task = sample(QStringLiteral("拉取%1").arg(id), deadline);
            task.updatedAt = updatedAt;
            dao.upsertTaskFromSync(task, id, updatedAt);
        }
    }
};

// Whether a step's writes name the rows they change, so that the watches patch their lists
// and tell which tasks changed, or send them to a full read, which tells nothing.
enum class PatchTold { rows, nothing };

struct PatchStep
{
    const char *what;
    std::function<void(std::vector<qint64> &ids)> write;
    PatchTold told = PatchTold::rows;
};

// The ids of the tasks added, gone or changed between two lists, found by id on both sides.
QSet<qint64> patchTestDifferingIds(const std::vector<Task> &before, const std::vector<Task> &after)
{
    QHash<qint64, const Task *> earlier;
    for (const Task &task : before)
        earlier.insert(task.id(), &task);
    QSet<qint64> differing;
    for (const Task &task : after) {
        const Task *was = earlier.take(task.id());
        if (!was || !(*was == task))
            differing.insert(task.id());
    }
    for (auto gone = earlier.cbegin(); gone != earlier.cend(); ++gone)
        differing.insert(gone.key());
    return differing;
}

// A listener of a watch's shared lists. It checks the ids told with each list against the
// lists compared, and counts per step the lists that came with ids and without.
struct PatchToldRecorder
{
    std::shared_ptr<const std::vector<Task>> list;
    int told = 0;
    int notTold = 0;
    bool lastTold = false;
    QStringList wrong;

    void take(std::shared_ptr<const std::vector<Task>> next, const std::optional<QSet<qint64>> &ids)
    {
        lastTold = ids.has_value();
        ++(ids ? told : notTold);
        if (ids && !list)
            wrong << QStringLiteral("ids with a first list");
        if (ids && list && *ids != patchTestDifferingIds(*list, *next)) {
            QStringList named;
            for (qint64 id : *ids)
                named << QString::number(id);
            wrong << QStringLiteral("told %1").arg(named.join(QLatin1Char(',')));
        }
        list = std::move(next);
    }
    void startStep()
    {
        told = notTold = 0;
        wrong.clear();
    }
};

}  // namespace

TEST_F(TaskWatchPatchTest, PatchedListsEqualAFullReadAfterEveryKindOfWrite)
{
    // Some tasks share a deadline: the lists order them by id then.
    std::vector<qint64> ids;
    for (int i = 0; i < 12; ++i)
        ids.push_back(add(sample(QStringLiteral("任务%1").arg(i), kNow.addDays(i % 4))));
    StreamRecorder<std::vector<Task>> live(dao.watchAll());
    StreamRecorder<std::vector<Task>> every(dao.watchAllIncludingDeleted());
    StreamRecorder<std::vector<Task>> bin(dao.watchDeleted());
    StreamRecorder<std::optional<Task>> one(dao.watchById(ids[3]));
    // Readers that take the lists as the values the watches keep to patch next time, with the
    // ids of the tasks each list changed.
    QObject sharedContext;
    PatchToldRecorder sharedLive;
    PatchToldRecorder sharedBin;
    const auto recordInto = [](PatchToldRecorder &recorder) {
        return [&recorder](std::shared_ptr<const std::vector<Task>> list, const std::optional<QSet<qint64>> &ids) {
            recorder.take(std::move(list), ids);
        };
    };
    const Subscription sharedLiveWatch = dao.watchAll().listenShared(&sharedContext, recordInto(sharedLive));
    const Subscription sharedBinWatch = dao.watchDeleted().listenShared(&sharedContext, recordInto(sharedBin));
    settle(db);
    ASSERT_TRUE(sharedLive.list && sharedBin.list);
    EXPECT_EQ(sharedLive.notTold, 1) << "the first list is read in full";

    const std::vector<PatchStep> steps{
        {"an insert between rows of the same deadline",
         [this](std::vector<qint64> &ids) { ids.push_back(add(sample(QStringLiteral("新"), kNow.addDays(2)))); }},
        {"a rename in place",
         [this](std::vector<qint64> &ids) {
             waitFor(dao.updateTaskFields(ids[3], TasksCompanion{.name = QStringLiteral("改名")}));
         }},
        {"a write that changes no row: the name it has",
         [this](std::vector<qint64> &ids) {
             waitFor(db.run([id = ids[3]](SqlConnection &c) {
                 updateRows(c, TasksCompanion{.name = QStringLiteral("改名")}, QStringLiteral("id = ?"), {id});
             }));
         }},
        {"a postponement that moves a row to the end",
         [this](std::vector<qint64> &ids) { waitFor(dao.postponeTask(ids[0], kNow.addDays(30))); }},
        {"a deadline brought forward to the front",
         [this](std::vector<qint64> &ids) { waitFor(dao.postponeTask(ids[11], kNow.addDays(-3))); }},
        {"a completion", [this](std::vector<qint64> &ids) { waitFor(dao.updateStatus(ids[3], TaskStatus::done)); }},
        {"a soft delete", [this](std::vector<qint64> &ids) { waitFor(dao.softDeleteTask(ids[3])); }},
        {"a second soft delete, later",
         [this](std::vector<qint64> &ids) {
             clock.setNow(kNow.addSecs(60));
             waitFor(dao.softDeleteTask(ids[5]));
         }},
        {"a restore", [this](std::vector<qint64> &ids) { waitFor(dao.restoreTask(ids[3])); }},
        {"a hard delete of a live task", [this](std::vector<qint64> &ids) { waitFor(dao.deleteTask(ids[1])); }},
        {"a hard delete out of the recycle bin", [this](std::vector<qint64> &ids) { waitFor(dao.deleteTask(ids[5])); }},
        {"a category moved to the recycle bin (several rows in one job)",
         [this](std::vector<qint64> &) {
             clock.setNow(kNow.addSecs(120));
             EXPECT_GT(waitFor(dao.softDeleteRange({QStringLiteral("任务")}, kNow.addDays(1))), 0);
         }},
        {"a category renamed on every row",
         [this](std::vector<qint64> &) {
             EXPECT_GT(waitFor(dao.reassignCategory(QStringLiteral("任务"), QStringLiteral("会议"))), 0);
         }},
        {"writes in quick succession without waiting",
         [this](std::vector<qint64> &ids) {
             dao.postponeTask(ids[2], kNow.addDays(9));
             dao.saveName(ids[4], QStringLiteral("连写"));
             dao.softDeleteTask(ids[6]);
             waitFor(dao.insertTask(sample(QStringLiteral("连写新"), kNow.addDays(9))));
         }},
        {"a sync pull that inserts and replaces rows, one job each",
         [this](std::vector<qint64> &ids) {
             pull({{ids[7], kNow.addDays(-1)},
                   {900, kNow.addDays(3)},
                   {901, kNow.addDays(3)},
                   {ids[8], kNow.addDays(7)}},
                  kNow.addDays(1));
             settle(db);
         },
         PatchTold::nothing},
        {"a raw write, then a described write to another row",
         [this](std::vector<qint64> &ids) {
             waitFor(db.run([id = ids[9]](SqlConnection &c) {
                 c.execute(QStringLiteral("UPDATE tasks SET deadline = deadline - 86400 * 5 WHERE id = ?"), {id});
             }));
             waitFor(dao.saveRemark(ids[10], QStringLiteral("备注")));
         }},
        {"a bulk write of more rows than are noted one by one",
         [this](std::vector<qint64> &) {
             waitFor(db.run([](SqlConnection &c) {
                 c.transaction([&] {
                     for (int i = 0; i < int(SqlConnection::kMaxNotedRows) + 10; ++i)
                         insertRow(c, sample(QStringLiteral("批量%1").arg(i), kNow.addDays(i % 7)));
                 });
             }));
         },
         PatchTold::nothing},
        {"a bulk change that the patch limit sends to a full read",
         [this](std::vector<qint64> &) {
             waitFor(db.run([](SqlConnection &c) {
                 updateRows(c, TasksCompanion{.progress = 50},
                            QStringLiteral("id IN (SELECT id FROM tasks LIMIT 1500)"));
             }));
         },
         PatchTold::nothing},
        {"a write after the bulk ones, patched again",
         [this](std::vector<qint64> &ids) { waitFor(dao.postponeTask(ids[4], kNow.addDays(-9))); }},
        {"everything removed at once", [this](std::vector<qint64> &) { waitFor(db.deleteAllLocalData()); },
         PatchTold::nothing},
        {"a first task after the wipe",
         [this](std::vector<qint64> &ids) { ids.push_back(add(sample(QStringLiteral("重来")))); }},
    };
    for (const PatchStep &step : steps) {
        SCOPED_TRACE(step.what);
        // A reader holds the lists of before the write; the patch must leave them as they were.
        const std::shared_ptr<const std::vector<Task>> heldLive = sharedLive.list;
        const std::shared_ptr<const std::vector<Task>> heldBin = sharedBin.list;
        const std::vector<Task> heldLiveCopy = *heldLive;
        const std::vector<Task> heldBinCopy = *heldBin;
        sharedLive.startStep();
        sharedBin.startStep();
        step.write(ids);
        settle(db);
        EXPECT_EQ(*heldLive, heldLiveCopy);
        EXPECT_EQ(*heldBin, heldBinCopy);
        EXPECT_EQ(*sharedLive.list, liveNow());
        EXPECT_EQ(*sharedBin.list, binNow());
        EXPECT_EQ(live.last(), liveNow());
        EXPECT_EQ(every.last(), everyNow());
        EXPECT_EQ(bin.last(), binNow());
        const std::optional<Task> fourth = waitFor(dao.getById(ids[3]));
        EXPECT_EQ(one.last(), fourth);
        // The ids told with each list are the tasks it changed; a write that names its rows
        // tells them with every list, one that does not tells nothing with the last.
        EXPECT_EQ(sharedLive.wrong, QStringList());
        EXPECT_EQ(sharedBin.wrong, QStringList());
        EXPECT_GT(sharedLive.told + sharedLive.notTold, 0) << "each write reaches the watch";
        if (step.told == PatchTold::rows) {
            EXPECT_EQ(sharedLive.notTold, 0);
            EXPECT_EQ(sharedBin.notTold, 0);
        } else {
            EXPECT_FALSE(sharedLive.lastTold);
            EXPECT_FALSE(sharedBin.lastTold);
        }
    }
    // The steps did reach the lists (not equal because all were empty).
    EXPECT_EQ(patchTestIdsOf(live.last()), std::vector<qint64>{ids.back()});
}

TEST_F(TaskWatchPatchTest, AWatchListenedToLaterStartsFromAFullRead)
{
    const qint64 first = add(sample(QStringLiteral("一"), kNow.addDays(1)));
    StreamRecorder<std::vector<Task>> early(dao.watchAll());
    settle(db);
    waitFor(dao.saveName(first, QStringLiteral("一改")));
    const qint64 second = add(sample(QStringLiteral("二"), kNow));
    StreamRecorder<std::vector<Task>> late(dao.watchAll());
    settle(db);
    EXPECT_EQ(late.last(), early.last());
    EXPECT_EQ(patchTestIdsOf(late.last()), (std::vector<qint64>{second, first}));
    EXPECT_EQ(late.last().back().name(), QStringLiteral("一改"));
}
