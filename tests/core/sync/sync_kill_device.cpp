// One device of an account in a process of its own, for the tests that kill it in the middle
// of its work: the data folder, the service origin, the account and what to do come from the
// command line, and the process ends itself with SIGKILL at the point it is told to.
//
//   sync_kill_device <folder> <origin> <user> <password> seed <count>
//       signs in, adds that many tasks, the department list "综合科" and the stage "阶段一"
//       of the first task, and ends once they are on the service
//   sync_kill_device <folder> <origin> <user> <password> edit <what> <point>
//       signs in, waits until synced, makes one change and kills itself at <point>. What
//       changes: "tasks" (the first three tasks renamed "改 <id>"), "departments" (the list
//       becomes "综合科", "新部门", saved as the department sheet saves it), "categories" (the
//       work categories become "新类别", saved as the category screen saves them) or "stages"
//       (the first task gets the stage "新阶段"). Points: "committed" (the change has committed and
//       nothing else has run), "noticed" (the engine has marked it dirty), "pushing" (a push
//       has begun) or "later:<ms>" (that long after the commit)
//   sync_kill_device <folder> <origin> <user> <password> sync
//       signs in and ends at the first synced status with nothing left to push, printing
//       the status text
//   sync_kill_device <folder> <origin> <user> <password> records <count>
//       signs in, adds that many tasks, meeting records and attachments, and ends once they
//       are on the service
//   sync_kill_device <folder> <origin> <user> <password> rename <text>
//       signs in, waits until synced, gives the first task, meeting record and attachment
//       (lowest id) that name (title, file name), and ends once that is on the service
//   sync_kill_device <folder> <origin> <user> <password> show
//       signs in and prints, as its rows hold them at its first synced status, the first
//       task's name and remark, the first meeting record's title and detail and the first
//       attachment's name and tags, one line each: "task|<name>|<remark>", "record|...",
//       "attachment|..."
//   sync_kill_device <folder> <origin> <user> <password> remark <text>
//       as show, then writes the text as the remark of those three (of the record, the
//       detail {"remark":"<text>"}; of the attachment, its one tag) and ends once that is on
//       the service
#include "sync_device.h"

#include "core/db/attachments_table.h"
#include "core/db/module_items_table.h"
#include "core/db/tasks_table.h"
#include "core/db/typed_table.h"
#include "core/stages/task_stage_store.h"

#include <QDir>
#include <QGuiApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

[[noreturn]] void killSelf(const char *where)
{
    std::printf("killed at %s\n", where);
    std::fflush(stdout);
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::exit(3);
}

struct KillDevice : SyncDeviceParts<QtTimerSource>
{
    KillDevice(const QString &folder, const QString &origin) : SyncDeviceParts(folder, origin, systemClock(), false) {}

    bool syncedAndIdle() const
    {
        return engine->isRunning() && !engine->isBusy() && engine->dirtyKeys().isEmpty()
               && status.state().phase == SyncPhase::synced;
    }
};

// Until the engine has been synced with nothing to push for a second on end (a push is
// debounced by half a second).
bool settle(KillDevice &device)
{
    QElapsedTimer calm;
    return spinUntil([&] {
        if (!device.syncedAndIdle()) {
            calm.invalidate();
            return false;
        }
        if (!calm.isValid())
            calm.start();
        return calm.elapsed() > 1'000;
    });
}

void seed(KillDevice &device, int count)
{
    const QDateTime deadline(QDate(2031, 6, 30), QTime(18, 0));
    // One transaction, so that the engine reads the table once.
    waitFor(device.db.run([count, deadline](SqlConnection &c) {
        c.transaction([&] {
            for (int n = 0; n < count; ++n) {
                insertRow(c, TasksCompanion::insert(QStringLiteral("任务 %1").arg(n), TaskSource::oral,
                                                    deadline.addDays(-n), deadline.addDays(n), TaskStatus::progress,
                                                    TaskPriority::mid));
            }
        });
    }));
    waitFor(device.db.taskDao().saveDepartments({QStringLiteral("综合科")}));
    device.engine->requestKvPush(QStringLiteral("departments"));
    const std::vector<Task> tasks = waitFor(device.db.taskDao().getAllTasks());
    waitFor(addStage(device.db, QString::number(tasks.front().id()), QStringLiteral("阶段一")));
    if (!settle(device))
        fail(QStringLiteral("the seeded data did not reach the service"));
}

// The change, and what the program does right after it commits (a screen asks the engine to
// push a settings document it saved).
QFuture<void> change(KillDevice &device, const QString &what, std::function<void()> &afterCommit)
{
    const std::vector<Task> tasks = waitFor(device.db.taskDao().getAllTasks());
    if (what == QLatin1String("departments")) {
        afterCommit = [&device] { device.engine->requestKvPush(QStringLiteral("departments")); };
        return device.db.taskDao().saveDepartments({QStringLiteral("综合科"), QStringLiteral("新部门")});
    }
    if (what == QLatin1String("categories")) {
        afterCommit = [&device] { device.engine->requestKvPush(QStringLiteral("work_categories")); };
        return device.db.taskDao().saveCustomCategories({QStringLiteral("新类别")});
    }
    if (what == QLatin1String("stages"))
        return addStage(device.db, QString::number(tasks.front().id()), QStringLiteral("新阶段")).then([](AddedStage) {
        });
    QFuture<void> last;
    for (size_t n = 0; n < 3; ++n)
        last = device.db.taskDao().saveName(tasks[n].id(), QStringLiteral("改 %1").arg(tasks[n].id()));
    return last;
}

void editAndKill(KillDevice &device, const QString &what, const QString &point)
{
    if (!settle(device))
        fail(QStringLiteral("the device did not come to rest before the change"));
    std::function<void()> afterCommit = [] {};
    QFuture<void> committed = change(device, what, afterCommit);
    // Nothing of the engine's may run between the commit and the kill: a job queued behind the
    // change kills the process on the worker once the change has committed, while this thread
    // waits and never takes the change's result.
    if (point == QLatin1String("committed")) {
        device.db.run([](SqlConnection &) { killSelf("committed"); });
        for (;;)
            ::pause();
    }
    waitFor(committed);
    afterCommit();
    if (point == QLatin1String("noticed")) {
        (void)spinUntil([&] { return !device.engine->dirtyKeys().isEmpty(); });
        killSelf("noticed");
    }
    if (point == QLatin1String("pushing")) {
        (void)spinUntil([&] { return device.status.state().phase == SyncPhase::pushing; });
        killSelf("pushing");
    }
    if (point.startsWith(QLatin1String("later:"))) {
        const int ms = point.mid(6).toInt();
        QTimer::singleShot(ms, [] { killSelf("later"); });
        (void)spinUntil([] { return false; }, ms + 60'000);
    }
    fail(QStringLiteral("unknown kill point ") + point);
}

void addRecords(KillDevice &device, int count)
{
    const QDateTime day(QDate(2031, 6, 30), QTime(18, 0));
    waitFor(device.db.run([count, day](SqlConnection &c) {
        c.transaction([&] {
            for (int n = 0; n < count; ++n) {
                insertRow(c, TasksCompanion::insert(QStringLiteral("任务 %1").arg(n), TaskSource::oral, day, day,
                                                    TaskStatus::progress, TaskPriority::mid));
                insertRow(c, ModuleItemsCompanion::insert(WorkModule::meeting, QStringLiteral("会议 %1").arg(n), day,
                                                          TaskStatus::progress));
                insertRow(c, AttachmentsCompanion::insert(QStringLiteral("附件 %1.pdf").arg(n),
                                                          QStringLiteral("/documents/a%1.pdf").arg(n)));
            }
        });
    }));
    if (!settle(device))
        fail(QStringLiteral("the records did not reach the service"));
}

// The first task, meeting record and attachment, by lowest id.
struct FirstRows
{
    std::optional<Task> task;
    std::optional<ModuleItem> record;
    std::optional<Attachment> attachment;
};

QFuture<FirstRows> firstRows(KillDevice &device)
{
    return device.db.run([](SqlConnection &c) {
        const QString first = QStringLiteral("ORDER BY id LIMIT 1");
        return FirstRows{selectRow<TasksTable>(c, first), selectRow<ModuleItemsTable>(c, first),
                         selectRow<AttachmentsTable>(c, first)};
    });
}

void printRows(const FirstRows &rows)
{
    if (!rows.task || !rows.record || !rows.attachment)
        fail(QStringLiteral("the device holds no records"));
    std::printf("task|%s|%s\n", qPrintable(rows.task->name()), qPrintable(rows.task->remark()));
    std::printf("record|%s|%s\n", qPrintable(rows.record->title()), qPrintable(rows.record->detail()));
    std::printf("attachment|%s|%s\n", qPrintable(rows.attachment->name()), qPrintable(rows.attachment->tags()));
}

// The rows as they stand at the first synced status: read in a job asked for at that moment,
// so that no write asked for later comes before it. Made before the sign-in.
class RowsAtFirstSynced
{
public:
    explicit RowsAtFirstSynced(KillDevice &device)
    {
        QObject::connect(&device.status, &SyncStatusNotifier::changed, &device.status, [this, &device] {
            if (!m_read && device.status.state().phase == SyncPhase::synced)
                m_read = firstRows(device);
        });
    }

    FirstRows rows()
    {
        if (!spinUntil([&] { return m_read.has_value(); }))
            fail(QStringLiteral("the device never reported synced"));
        return waitFor(*m_read);
    }

private:
    std::optional<QFuture<FirstRows>> m_read;
};

// Writes the text over the first rows' name or remark, stamped now, as the screens do.
void writeFirstRows(KillDevice &device, const FirstRows &rows, const QString &text, bool remark)
{
    TaskDao &dao = device.db.taskDao();
    const QDateTime now = device.db.clock().now();
    waitFor(remark ? dao.saveRemark(rows.task->id(), text) : dao.saveName(rows.task->id(), text));
    ModuleItemsCompanion record;
    if (remark)
        record.detail = QStringLiteral(R"({"remark":"%1"})").arg(text);
    else
        record.title = text;
    record.updatedAt = now;
    const qint64 recordId = rows.record->id();
    waitFor(device.db.run(
        [record, recordId](SqlConnection &c) { updateRows(c, record, QStringLiteral("id = ?"), {recordId}); }));
    waitFor(remark ? dao.updateAttachmentTags(rows.attachment->id(), {text})
                   : dao.renameAttachment(rows.attachment->id(), text));
    if (!settle(device))
        fail(QStringLiteral("the change did not reach the service"));
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6)
        fail(QStringLiteral("usage: sync_kill_device <folder> <origin> <user> <password> <command> ..."));
    KillDevice device(args[1], args[2]);
    RowsAtFirstSynced atFirstSynced(device);
    if (const std::optional<QString> failure = waitFor(device.auth->login(args[3], args[4])))
        fail(*failure);
    const QString command = args[5];
    if (command == QLatin1String("seed") && args.size() > 6) {
        seed(device, args[6].toInt());
    } else if (command == QLatin1String("edit") && args.size() > 7) {
        editAndKill(device, args[6], args[7]);
    } else if (command == QLatin1String("records") && args.size() > 6) {
        addRecords(device, args[6].toInt());
    } else if (command == QLatin1String("rename") && args.size() > 6) {
        if (!settle(device))
            fail(QStringLiteral("the device did not come to rest before the change"));
        writeFirstRows(device, waitFor(firstRows(device)), args[6], false);
    } else if (command == QLatin1String("show")) {
        printRows(atFirstSynced.rows());
    } else if (command == QLatin1String("remark") && args.size() > 6) {
        const FirstRows rows = atFirstSynced.rows();
        printRows(rows);
        writeFirstRows(device, rows, args[6], true);
    } else if (command == QLatin1String("sync")) {
        if (!spinUntil([&] { return device.syncedAndIdle(); }))
            fail(QStringLiteral("the device never reported synced"));
        std::printf("%s\n", qPrintable(device.status.badgeText()));
    } else {
        fail(QStringLiteral("unknown command ") + command);
    }
    std::fflush(stdout);
    // Straight out, as a kill would: nothing more is pushed on the way.
    std::_Exit(0);
}
