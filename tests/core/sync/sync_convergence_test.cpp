// Three devices of one account over the stand-in service, driven through a random mix of work
// chosen by a seed: new records on several devices between passes, edits (some within one
// whole second), moves to the recycle bin and back, deletions for good, a backup export and a
// later import, restarts (some in the middle of a push), pushes at the same moment, sign-out
// and sign-in (sometimes as a second account), on tasks, meeting records and attachments.
// Then everything comes to rest and the sync rule is checked:
//   - every device's rows of the synchronised tables equal the service's documents;
//   - every record holds its last write (the write with the greatest update time as the
//     device stored it; of writes in one whole second on different devices any one, the same
//     everywhere), or is gone by a deletion at least as late (an attachment also by one of
//     the task or meeting record it belongs to); a record never deleted is present
//     everywhere;
//   - no device says synced while it holds something the service lacks or holds older.
// The test keeps a model of every write (where, what, and the time stored with it) to decide
// the expected end. A failure prints the seed and the operations.
//
// The fixed seeds below run in the test suite. Other seeds run through the environment
// (scripts/sync-convergence does it): LEDRA_CONVERGENCE_SEEDS="1-500" (a range or a list
// "3,17,40-45"), LEDRA_CONVERGENCE_OPS (operations per seed) and LEDRA_CONVERGENCE_SKIP (a
// list of operation numbers to leave out, for making a failing run shorter);
// LEDRA_CONVERGENCE_VERBOSE prints the operations as they run.
#include "sync_rule_devices.h"

#include "core/backup/backup_service.h"
#include "core/sync/deleted_log.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <random>

namespace {

const QString kRuleUser = QStringLiteral("clerk");
const QString kOtherUser = QStringLiteral("other");
const QString kRulePassword = QStringLiteral("secret1");
const QString kRuleLog = QStringLiteral("deleted_log_v1");
// Operations per seed in the test suite.
constexpr int kDefaultOperations = 70;
// The seeds of the test suite; each once ended with a device or the service holding the wrong
// thing.
constexpr std::array<quint64, 11> kFixedSeeds{11, 29, 47, 83, 100, 102, 107, 121, 217, 330, 450};

enum class RecordKind { task, meeting, attachment };
constexpr std::array<RecordKind, 3> kRecordKinds{RecordKind::task, RecordKind::meeting, RecordKind::attachment};

const char *kindName(RecordKind kind)
{
    switch (kind) {
    case RecordKind::task:
        return "task";
    case RecordKind::meeting:
        return "meeting";
    case RecordKind::attachment:
        return "attachment";
    }
    return "";
}

QString documentOf(RecordKind kind)
{
    switch (kind) {
    case RecordKind::task:
        return QStringLiteral("work_tasks_data");
    case RecordKind::meeting:
        return QStringLiteral("work_meetings_data");
    case RecordKind::attachment:
        return QStringLiteral("attachments_data");
    }
    return {};
}

// A record's names are "<tag>" when made and "<tag>·<write>" after each edit, so that any copy
// tells which record it is and which write it holds, whatever id it went under.
QString tagOf(const QString &name)
{
    return name.section(u'·', 0, 0);
}

// One record as a device or the service holds it, in the terms the checks use.
struct HeldRecord
{
    RecordKind kind = RecordKind::task;
    qint64 id = 0;
    QString name;
    bool binned = false;
    // The update time in whole seconds since the epoch.
    qint64 at = 0;
    // The record's text as it travels (the codec's), for comparing copies.
    QString text;
};

HeldRecord heldTask(const Task &task)
{
    return {RecordKind::task,
            task.id(),
            task.name(),
            task.deletedAt().has_value(),
            task.updatedAt().toSecsSinceEpoch(),
            JsonText::dump(encodeTask(task))};
}

HeldRecord heldMeeting(const ModuleItem &item)
{
    return {RecordKind::meeting,
            item.id(),
            item.title(),
            false,
            item.updatedAt().toSecsSinceEpoch(),
            JsonText::dump(encodeModuleItem(item))};
}

HeldRecord heldAttachment(const Attachment &attachment)
{
    return {RecordKind::attachment,
            attachment.id(),
            attachment.name(),
            false,
            attachment.updatedAt().toSecsSinceEpoch(),
            JsonText::dump(encodeAttachment(attachment))};
}

// What one place (a device or the service) holds of the three kinds, by kind and id.
struct HeldRecords
{
    std::map<RecordKind, std::map<qint64, HeldRecord>> byKind;
    // Deletions waiting on a device: (kind, id) to the latest deletion time in milliseconds.
    std::map<std::pair<QString, qint64>, qint64> pendingDeletions;

    void add(const HeldRecord &record) { byKind[record.kind][record.id] = record; }
    std::vector<const HeldRecord *> withTag(RecordKind kind, const QString &tag) const
    {
        std::vector<const HeldRecord *> found;
        const auto records = byKind.find(kind);
        if (records == byKind.end())
            return found;
        for (const auto &[id, record] : records->second) {
            if (tagOf(record.name) == tag)
                found.push_back(&record);
        }
        return found;
    }
};

HeldRecords heldOnDevice(RestartableSyncDevice &device)
{
    HeldRecords held;
    for (const Task &task : waitFor(device.dao().getAllTasks()))
        held.add(heldTask(task));
    for (const ModuleItem &item : waitFor(device.dao().getAllModuleItems())) {
        if (item.module() == WorkModule::meeting)
            held.add(heldMeeting(item));
    }
    for (const Attachment &attachment : waitFor(device.dao().getAllAttachments()))
        held.add(heldAttachment(attachment));
    for (const DeletedRecord &deletion : waitFor(device.dao().pendingDeletes())) {
        qint64 &latest = held.pendingDeletions[{deletion.kind(), deletion.remoteId()}];
        latest = std::max(latest, deletion.deletedAt().toMSecsSinceEpoch());
    }
    return held;
}

HeldRecords heldOnService(const QMap<QString, QString> &documents)
{
    HeldRecords held;
    for (RecordKind kind : kRecordKinds) {
        const std::optional<OrderedJson> records = JsonText::parse(documents.value(documentOf(kind)));
        held.byKind[kind];
        if (!records || !records->is_array())
            continue;
        for (const OrderedJson &record : *records) {
            HeldRecord one;
            one.kind = kind;
            one.id = JsonText::textFormOf(record, "id").toLongLong();
            one.name = JsonText::textFormOf(record, kind == RecordKind::meeting ? "title" : "name");
            one.binned = !JsonText::textFormOf(record, "deletedAt").isEmpty();
            const std::optional<QDateTime> at = parseSyncDate(JsonText::member(record, "updatedAt"));
            one.at = at ? at->toSecsSinceEpoch() : 0;
            one.text = JsonText::dump(record);
            held.add(one);
        }
    }
    return held;
}

// The service's log: (kind, id) to the deletion time in milliseconds.
std::map<std::pair<QString, qint64>, qint64> loggedDeletions(const QMap<QString, QString> &documents)
{
    std::map<std::pair<QString, qint64>, qint64> logged;
    for (const DeletedLogEntry &entry : decodeDeletedLog(documents.value(kRuleLog)))
        logged[{entry.kind, entry.id}] = entry.at;
    return logged;
}

// ---- The model ------------------------------------------------------------------------------

// One write of a record: an edit (creation, rename, recycle bin, restore, import) or a deletion.
struct ModelWrite
{
    // Order of the writes in the run.
    int sequence = 0;
    int op = 0;
    int device = 0;
    // As the device stored it, whole seconds since the epoch.
    qint64 at = 0;
    bool deletion = false;
    QString name;
    bool binned = false;
    // Written by a backup import, with the time its archive holds.
    bool imported = false;
};

struct ModelRecord
{
    RecordKind kind = RecordKind::task;
    QString account;
    std::vector<ModelWrite> writes;
    // Of an attachment: the task or meeting record it belongs to, if any.
    QString owner;
};

// What a record may end as: its last writes (one per device, within the greatest whole
// second); gone when one of them is a deletion, or when the attachment's task or meeting
// record was deleted at least as late (its attachments go with it).
struct ExpectedEnd
{
    std::vector<ModelWrite> last;
    std::optional<ModelWrite> ownerDeleted;
    bool mayBeGone() const
    {
        return ownerDeleted || std::any_of(last.cbegin(), last.cend(), [](const ModelWrite &w) { return w.deletion; });
    }
    bool accepts(const HeldRecord &record) const
    {
        return std::any_of(last.cbegin(), last.cend(), [&](const ModelWrite &w) {
            return !w.deletion && w.name == record.name && w.binned == record.binned;
        });
    }
};

ExpectedEnd expectedEnd(const ModelRecord &record, const ModelRecord *owner)
{
    qint64 latest = std::numeric_limits<qint64>::min();
    for (const ModelWrite &write : record.writes)
        latest = std::max(latest, write.at);
    // Of each device its last write at that time; an import keeps the time its archive holds,
    // so a version an import wrote at the same time as an edit of this device leaves both
    // possible (they are two versions of one time, which every device resolves alike).
    std::map<int, ModelWrite> lastByDevice;
    for (const ModelWrite &write : record.writes) {
        if (write.at != latest)
            continue;
        auto found = lastByDevice.find(write.device);
        if (found == lastByDevice.end() || found->second.sequence < write.sequence)
            lastByDevice[write.device] = write;
    }
    ExpectedEnd end;
    for (const auto &[device, last] : lastByDevice) {
        end.last.push_back(last);
        if (!last.imported)
            continue;
        for (const ModelWrite &write : record.writes) {
            if (write.at == latest && write.device == device && write.sequence < last.sequence)
                end.last.push_back(write);
        }
    }
    if (owner) {
        for (const ModelWrite &write : owner->writes) {
            if (write.deletion && write.at >= latest)
                end.ownerDeleted = write;
        }
    }
    return end;
}

// ---- The run --------------------------------------------------------------------------------

// The numbers one operation is chosen and done with; drawn for every operation, left out or
// not, so that leaving one out does not change what the others draw.
struct Draw
{
    int kind = 0;
    std::array<quint64, 5> numbers{};
};

enum class Op {
    addTask,
    addMeeting,
    addAttachment,
    edit,
    editTwiceInOneSecond,
    editRightAfterPush,
    deleteForGood,
    moveToBin,
    restoreFromBin,
    exportBackup,
    importBackup,
    restart,
    pushAtOnce,
    settle,
    pass,
    signOutAndIn,
    visitOtherAccount,
    clockLeap,
};

struct OpWeight
{
    Op op;
    int weight;
};

constexpr OpWeight kOpWeights[] = {
    {Op::addTask, 10},
    {Op::addMeeting, 6},
    {Op::addAttachment, 6},
    {Op::edit, 16},
    {Op::editTwiceInOneSecond, 5},
    {Op::editRightAfterPush, 4},
    {Op::deleteForGood, 6},
    {Op::moveToBin, 4},
    {Op::restoreFromBin, 3},
    {Op::exportBackup, 2},
    {Op::importBackup, 3},
    {Op::restart, 4},
    {Op::pushAtOnce, 5},
    {Op::settle, 10},
    {Op::pass, 3},
    {Op::signOutAndIn, 2},
    {Op::visitOtherAccount, 2},
    {Op::clockLeap, 1},
};

int weightOf(const OpWeight &entry)
{
    static const QStringList off = qEnvironmentVariable("LEDRA_X_NOOPS").split(u',', Qt::SkipEmptyParts);
    return off.contains(QString::number(int(entry.op))) ? 0 : entry.weight;
}

Op opOfDraw(int value)
{
    for (const OpWeight &e : kOpWeights) {
        const OpWeight entry{e.op, weightOf(e)};
        if (value < entry.weight)
            return entry.op;
        value -= entry.weight;
    }
    return Op::settle;
}

int totalWeight()
{
    int total = 0;
    for (const OpWeight &entry : kOpWeights)
        total += weightOf(entry);
    return total;
}

struct Archive
{
    QString path;
    int device = 0;
    int op = 0;
};

class ConvergenceRun
{
public:
    ConvergenceRun(quint64 seed, int operations, QSet<int> skipped)
        : m_operations(operations), m_skipped(std::move(skipped)), m_random(seed)
    {
        if (!m_service.start())
            throw std::runtime_error("the stand-in service could not listen");
        m_service.seedAccount(kRuleUser, kRulePassword);
        m_service.seedAccount(kOtherUser, kRulePassword);
        m_start = QDateTime::fromMSecsSinceEpoch((QDateTime::currentMSecsSinceEpoch() / 1000 - 3'600) * 1000);
        m_world = m_start.toMSecsSinceEpoch();
        for (int i = 0; i < 3; ++i) {
            m_skews[i] = qint64(m_random() % 1'801) - 900;
            if (qEnvironmentVariableIsSet("LEDRA_X_SLOW"))
                m_skews[i] = 0;
            m_devices[i] = std::make_unique<RestartableSyncDevice>(m_service, m_start);
        }
    }

    ~ConvergenceRun()
    {
        for (const Archive &archive : m_archives)
            QFile::remove(archive.path);
        for (auto &backups : m_backups)
            backups.reset();
        for (auto &device : m_devices)
            device.reset();
    }

    // Runs the operations, brings the devices to rest and checks the rule; gives what broke it.
    QStringList run()
    {
        for (int i = 0; i < 3; ++i) {
            m_devices[i]->signIn(kRuleUser, kRulePassword);
            m_accounts[i] = kRuleUser;
            makeBackups(i);
        }
        const int total = totalWeight();
        for (m_op = 1; m_op <= m_operations && m_failures.size() < 20; ++m_op) {
            Draw draw;
            draw.kind = int(m_random() % quint64(total));
            for (quint64 &number : draw.numbers)
                number = m_random();
            quint64 step = m_random() % 4 == 0 ? 0 : m_random() % 1'200;
            if (qEnvironmentVariableIsSet("LEDRA_X_SLOW"))
                step += 1'100;
            if (m_skipped.contains(m_op))
                continue;
            m_world += qint64(step);
            perform(opOfDraw(draw.kind), draw);
            for (int i = 0; i < 3; ++i)
                awaitSignals(i);
        }
        rest();
        return m_failures;
    }

    QString trace() const { return m_trace.join(u'\n'); }

private:
    RestartableSyncDevice &device(int i) { return *m_devices[i]; }
    static QString letter(int i) { return QString(QChar(u'A' + i)); }
    // A time as seconds after the start, for the trace.
    QString when(qint64 seconds) const { return QStringLiteral("+%1s").arg(seconds - m_start.toSecsSinceEpoch()); }
    QString clockOf(int i) { return when(device(i).clock.now().toSecsSinceEpoch()); }

    void note(const QString &line) { trace(QStringLiteral("#%1 %2").arg(m_op).arg(line)); }
    void noteMore(const QString &line) { trace(QStringLiteral("      ") + line); }
    // With LEDRA_CONVERGENCE_VERBOSE set, each line is printed as it happens too, so that a run
    // that crashes shows how far it came.
    void trace(const QString &line)
    {
        m_trace << line;
        static const bool verbose = qEnvironmentVariableIsSet("LEDRA_CONVERGENCE_VERBOSE");
        if (verbose)
            std::fprintf(stderr, "%s\n", qPrintable(line));
    }
    void fail(const QString &what)
    {
        const QString failure = QStringLiteral("after #%1: %2").arg(m_op).arg(what);
        if (!m_failures.contains(failure))
            m_failures << failure;
    }

    void makeBackups(int i)
    {
        RestartableSyncDevice *d = m_devices[i].get();
        m_backups[i] = std::make_unique<BackupService>(
            d->db(), d->parts().prefs, [] { return BackupAccountInfo(); },
            [d] { return std::optional<QString>(d->home.filePath(QStringLiteral("attachments"))); });
        // As in the program: an overwrite sends what is pending first.
        m_backups[i]->setBeforeOverwrite([this, i, d] {
            if (d->engine().isRunning() && d->sendPending() != 0)
                fail(letter(i) + QStringLiteral(" could not send its changes before an overwrite"));
            return readyFuture();
        });
    }

    // The device's clock catches up with the run's time (never going back).
    void tick(int i)
    {
        FixedClock &clock = device(i).clock;
        clock.setMicros(std::max(clock.nowMicros(), (m_world + m_skews[i]) * 1000));
    }

    // The device's engine has finished what it was doing and what its database work set off.
    bool quiet(int i)
    {
        if (!spinUntil([&] { return !device(i).engine().isBusy(); })) {
            fail(letter(i) + QStringLiteral(" stays busy"));
            return false;
        }
        ::settle(device(i).db());
        return true;
    }

    // Every change signal the service has sent the device has arrived (its pass then waits for
    // the debounce): what the device does next does not hang on how fast the socket was.
    void awaitSignals(int i)
    {
        if (!device(i).readSignals())
            fail(letter(i) + QStringLiteral(" did not answer the service's ping"));
    }

    // ---- Operations --------------------------------------------------------------------------

    void perform(Op op, const Draw &draw)
    {
        const int i = int(draw.numbers[0] % 3);
        switch (op) {
        case Op::addTask:
        case Op::addMeeting:
        case Op::addAttachment:
            if (quiet(i)) {
                tick(i);
                add(i,
                    op == Op::addTask      ? RecordKind::task
                    : op == Op::addMeeting ? RecordKind::meeting
                                           : RecordKind::attachment,
                    draw.numbers[1]);
            }
            return;
        case Op::edit:
            if (quiet(i)) {
                tick(i);
                editSome(i, draw.numbers[1], QStringLiteral("edit"));
            }
            return;
        case Op::editTwiceInOneSecond:
            if (quiet(i)) {
                tick(i);
                if (const std::optional<std::pair<RecordKind, qint64>> target =
                        editSome(i, draw.numbers[1], QStringLiteral("edit")))
                    edit(i, target->first, target->second, QStringLiteral("edit again in the same second"));
            }
            return;
        case Op::editRightAfterPush:
            if (quiet(i)) {
                tick(i);
                if (const std::optional<std::pair<RecordKind, qint64>> target =
                        editSome(i, draw.numbers[1], QStringLiteral("edit"))) {
                    settleAndCheck(i);
                    if (quiet(i))
                        edit(i, target->first, target->second, QStringLiteral("edit again in the second of its push"));
                }
            }
            return;
        case Op::deleteForGood:
            if (quiet(i)) {
                tick(i);
                deleteSome(i, draw.numbers[1]);
            }
            return;
        case Op::moveToBin:
        case Op::restoreFromBin:
            if (quiet(i)) {
                tick(i);
                binOrRestore(i, op == Op::moveToBin, draw.numbers[1]);
            }
            return;
        case Op::exportBackup:
            if (quiet(i))
                exportBackup(i);
            return;
        case Op::importBackup:
            if (quiet(i)) {
                tick(i);
                importBackup(i, draw.numbers[1],
                             draw.numbers[2] % 5 < 3 ? ImportStrategy::merge : ImportStrategy::overwrite);
            }
            return;
        case Op::restart:
            restart(i, int(draw.numbers[1] % 3));
            return;
        case Op::pushAtOnce:
            pushAtOnce(i, (i + 1 + int(draw.numbers[1] % 2)) % 3, draw);
            return;
        case Op::settle:
            note(letter(i) + QStringLiteral(" takes the change signal and settles"));
            if (!device(i).takeSignal())
                fail(letter(i) + QStringLiteral(" did not come to rest after a change signal"));
            settleAndCheck(i);
            return;
        case Op::pass:
            note(letter(i) + QStringLiteral(" runs a pass (the ticker)"));
            if (quiet(i)) {
                waitFor(device(i).engine().pullThenPush());
                settleAndCheck(i);
            }
            return;
        case Op::signOutAndIn:
            signOutAndIn(i, draw);
            return;
        case Op::visitOtherAccount:
            visitOtherAccount(i, draw);
            return;
        case Op::clockLeap:
            // A device whose clock runs ahead of the others from now on.
            m_skews[i] += 30'000 + qint64(draw.numbers[1] % 90'000);
            tick(i);
            note(letter(i) + QStringLiteral("'s clock leaps ahead, to ") + clockOf(i));
            return;
        }
    }

    QString newTag(RecordKind kind)
    {
        const QString prefix = m_accounts[m_acting] == kRuleUser ? QString() : QStringLiteral("y");
        const char *letterOfKind = kind == RecordKind::task ? "T" : kind == RecordKind::meeting ? "M" : "A";
        return prefix + QString::fromLatin1(letterOfKind) + QString::number(++m_tags);
    }

    // The device's rows of the signed-in account's records, of one kind or all.
    std::vector<HeldRecord> ownRows(int i, std::optional<RecordKind> kind, bool binnedTasks, bool liveTasks)
    {
        const HeldRecords held = heldOnDevice(device(i));
        std::vector<HeldRecord> rows;
        for (const auto &[k, records] : held.byKind) {
            if (kind && k != *kind)
                continue;
            for (const auto &[id, record] : records) {
                const auto model = m_model.find(tagOf(record.name));
                if (model == m_model.end() || model->second.account != m_accounts[i])
                    continue;
                if (k == RecordKind::task && ((record.binned && !binnedTasks) || (!record.binned && !liveTasks)))
                    continue;
                rows.push_back(record);
            }
        }
        return rows;
    }

    std::optional<HeldRecord> readBack(int i, RecordKind kind, qint64 id)
    {
        TaskDao &dao = device(i).dao();
        switch (kind) {
        case RecordKind::task:
            if (const std::optional<Task> task = waitFor(dao.getById(id)))
                return heldTask(*task);
            break;
        case RecordKind::meeting:
            if (const std::optional<ModuleItem> item = waitFor(dao.getModuleItem(id)))
                return heldMeeting(*item);
            break;
        case RecordKind::attachment:
            if (const std::optional<Attachment> attachment = waitFor(dao.getAttachment(id)))
                return heldAttachment(*attachment);
            break;
        }
        return std::nullopt;
    }

    // Notes the write the device just made of the record, as it stored it.
    void noteWrite(int i, RecordKind kind, qint64 id, const QString &expectedName, const QString &what)
    {
        const std::optional<HeldRecord> stored = readBack(i, kind, id);
        if (!stored || stored->name != expectedName) {
            fail(QStringLiteral("%1's %2 %3 does not hold the write it just made (%4)")
                     .arg(letter(i), QString::fromLatin1(kindName(kind)), QString::number(id), expectedName));
            return;
        }
        ModelRecord &record = m_model[tagOf(stored->name)];
        record.kind = kind;
        if (record.account.isEmpty())
            record.account = m_accounts[i];
        record.writes.push_back({++m_sequence, m_op, i, stored->at, false, stored->name, stored->binned});
        note(QStringLiteral("%1 %2 %3 (id %4) -> \"%5\"%6, stored at %7 (clock %8)")
                 .arg(letter(i), what, QString::fromLatin1(kindName(kind)), QString::number(id), stored->name,
                      stored->binned ? QStringLiteral(" in the bin") : QString(), when(stored->at), clockOf(i)));
    }

    void noteDeletion(int i, const HeldRecord &row, const HeldRecords &after)
    {
        const auto found = after.pendingDeletions.find({QString::fromLatin1(kindName(row.kind)), row.id});
        if (found == after.pendingDeletions.end()) {
            fail(QStringLiteral("%1 holds no deletion of %2 %3 right after deleting it")
                     .arg(letter(i), QString::fromLatin1(kindName(row.kind)), QString::number(row.id)));
            return;
        }
        const qint64 at = found->second / 1000;
        ModelRecord &record = m_model[tagOf(row.name)];
        record.writes.push_back({++m_sequence, m_op, i, at, true, QString(), false});
        noteMore(QStringLiteral("%1 deletes %2 %3 (id %4), deletion stored at %5")
                     .arg(letter(i), QString::fromLatin1(kindName(row.kind)), tagOf(row.name), QString::number(row.id),
                          when(at)));
    }

    void add(int i, RecordKind kind, quint64 number)
    {
        m_acting = i;
        const QString tag = newTag(kind);
        m_model[tag].kind = kind;
        m_model[tag].account = m_accounts[i];
        qint64 id = 0;
        std::optional<qint64> own;
        if (qEnvironmentVariableIsSet("LEDRA_X_IDS"))
            own = (i + 1) * 1'000'000'000LL + m_tags;
        if (kind == RecordKind::task) {
            id = addTaskOn(device(i), tag, own);
        } else if (kind == RecordKind::meeting) {
            id = addMeetingOn(device(i), tag, own);
        } else {
            // Of a task or a meeting record the device holds, or of none.
            const std::vector<HeldRecord> owners = ownRows(i, std::nullopt, false, true);
            std::vector<HeldRecord> possible;
            for (const HeldRecord &owner : owners) {
                if (owner.kind != RecordKind::attachment)
                    possible.push_back(owner);
            }
            std::optional<qint64> task;
            std::optional<qint64> meeting;
            if (!possible.empty() && number % 4 != 0) {
                const HeldRecord &owner = possible[(number / 4) % possible.size()];
                (owner.kind == RecordKind::task ? task : meeting) = owner.id;
                m_model[tag].owner = tagOf(owner.name);
            }
            id = addAttachmentOn(device(i), tag, task, meeting, own);
        }
        noteWrite(i, kind, id, tag, QStringLiteral("adds"));
    }

    void edit(int i, RecordKind kind, qint64 id, const QString &what)
    {
        const std::optional<HeldRecord> row = readBack(i, kind, id);
        if (!row)
            return;
        const QString name = tagOf(row->name) + u'·' + QString::number(++m_writes);
        TaskDao &dao = device(i).dao();
        if (kind == RecordKind::task) {
            waitFor(dao.saveName(id, name));
        } else if (kind == RecordKind::meeting) {
            const ModuleItem item = *waitFor(dao.getModuleItem(id));
            waitFor(dao.updateModuleItem(
                item.copyWith(ModuleItemsCompanion{.title = name, .updatedAt = device(i).clock.now()})));
        } else {
            waitFor(dao.renameAttachment(id, name));
        }
        noteWrite(i, kind, id, name, what);
    }

    // Edits one of the device's live records; gives which.
    std::optional<std::pair<RecordKind, qint64>> editSome(int i, quint64 number, const QString &what)
    {
        const std::vector<HeldRecord> rows = ownRows(i, std::nullopt, false, true);
        if (rows.empty())
            return std::nullopt;
        const HeldRecord &row = rows[number % rows.size()];
        edit(i, row.kind, row.id, what);
        return std::make_pair(row.kind, row.id);
    }

    void deleteSome(int i, quint64 number)
    {
        const std::vector<HeldRecord> rows = ownRows(i, std::nullopt, true, true);
        if (rows.empty())
            return;
        const HeldRecord row = rows[number % rows.size()];
        // The attachments that go with a task or a meeting record on this device.
        std::vector<HeldRecord> going{row};
        if (row.kind != RecordKind::attachment) {
            for (const Attachment &attachment : waitFor(device(i).dao().getAllAttachments())) {
                const std::optional<qint64> owner =
                    row.kind == RecordKind::task ? attachment.taskId() : attachment.moduleItemId();
                const auto model = m_model.find(tagOf(attachment.name()));
                if (owner == row.id && model != m_model.end() && model->second.account == m_accounts[i])
                    going.push_back(heldAttachment(attachment));
            }
        }
        note(QStringLiteral("%1 deletes for good %2 %3 (id %4) at clock %5")
                 .arg(letter(i), QString::fromLatin1(kindName(row.kind)), row.name, QString::number(row.id),
                      clockOf(i)));
        TaskDao &dao = device(i).dao();
        if (row.kind == RecordKind::task)
            waitFor(dao.deleteTask(row.id));
        else if (row.kind == RecordKind::meeting)
            waitFor(dao.deleteModuleItem(*waitFor(dao.getModuleItem(row.id))));
        else
            waitFor(dao.deleteAttachment(row.id));
        const HeldRecords after = heldOnDevice(device(i));
        for (const HeldRecord &gone : going)
            noteDeletion(i, gone, after);
    }

    void binOrRestore(int i, bool toBin, quint64 number)
    {
        const std::vector<HeldRecord> rows = ownRows(i, RecordKind::task, !toBin, toBin);
        if (rows.empty())
            return;
        const HeldRecord &row = rows[number % rows.size()];
        if (toBin)
            waitFor(device(i).dao().softDeleteTask(row.id));
        else
            waitFor(device(i).dao().restoreTask(row.id));
        noteWrite(i, RecordKind::task, row.id, row.name,
                  toBin ? QStringLiteral("moves to the bin") : QStringLiteral("restores from the bin"));
    }

    void exportBackup(int i)
    {
        if (m_accounts[i] != kRuleUser)
            return;
        const ExportOutcome outcome = waitFor(m_backups[i]->exportAll());
        m_archives.push_back({outcome.archivePath, i, m_op});
        note(QStringLiteral("%1 exports a backup (archive %2)").arg(letter(i)).arg(m_archives.size()));
    }

    void importBackup(int i, quint64 number, ImportStrategy strategy)
    {
        if (m_archives.empty() || m_accounts[i] != kRuleUser)
            return;
        const size_t which = number % m_archives.size();
        note(QStringLiteral("%1 imports archive %2 (made on %3 at #%4): %5")
                 .arg(letter(i))
                 .arg(which + 1)
                 .arg(letter(m_archives[which].device))
                 .arg(m_archives[which].op)
                 .arg(labelOf(strategy)));
        const HeldRecords before = heldOnDevice(device(i));
        waitFor(m_backups[i]->apply(m_archives[which].path, strategy));
        const HeldRecords after = heldOnDevice(device(i));
        // Every record the import wrote (added, or changed from what the device held) is a write
        // of this device at the time it stored; what an overwrite removed is no deletion.
        for (const auto &[kind, records] : after.byKind) {
            for (const auto &[id, record] : records) {
                const auto model = m_model.find(tagOf(record.name));
                if (model == m_model.end() || model->second.account != kRuleUser)
                    continue;
                const auto was = before.byKind.find(kind);
                const bool same =
                    was != before.byKind.end() && was->second.count(id) > 0 && was->second.at(id).text == record.text;
                if (same)
                    continue;
                // A removal of this device not yet sent is taken back by the import that brings
                // the record back: as if it had never been made.
                const std::pair<QString, qint64> key{QString::fromLatin1(kindName(kind)), id};
                const auto pending = before.pendingDeletions.find(key);
                if (pending != before.pendingDeletions.end() && after.pendingDeletions.count(key) == 0) {
                    std::erase_if(model->second.writes, [&](const ModelWrite &write) {
                        return write.deletion && write.device == i && write.at == pending->second / 1000;
                    });
                    noteMore(QStringLiteral("%1 takes back its unsent deletion of %2").arg(letter(i), record.name));
                }
                model->second.writes.push_back(
                    {++m_sequence, m_op, i, record.at, false, record.name, record.binned, true});
                noteMore(QStringLiteral("%1 writes %2 (id %3) \"%4\"%5 stored at %6")
                             .arg(letter(i), QString::fromLatin1(kindName(kind)), QString::number(id), record.name,
                                  record.binned ? QStringLiteral(" in the bin") : QString(), when(record.at)));
            }
        }
    }

    void restart(int i, int how)
    {
        const char *hows[] = {"after settling", "as it stands", "in the middle of a push"};
        note(QStringLiteral("%1 restarts %2").arg(letter(i), QString::fromLatin1(hows[how])));
        if (how == 0)
            settleAndCheck(i);
        if (how == 2) {
            quiet(i);
            device(i).parts().timers.advance(SyncEngine::kPushDebounceMs);
        }
        m_backups[i].reset();
        if (!device(i).restart())
            fail(letter(i) + QStringLiteral(" did not start again"));
        makeBackups(i);
    }

    void pushAtOnce(int first, int second, const Draw &draw)
    {
        note(QStringLiteral("%1 and %2 each write, then push at the same moment").arg(letter(first), letter(second)));
        for (int i : {first, second}) {
            if (!quiet(i))
                return;
            tick(i);
            const quint64 number = draw.numbers[i == first ? 2 : 3];
            if (number % 2 == 0 || !editSome(i, number / 2, QStringLiteral("edit")))
                add(i, number % 3 == 0 ? RecordKind::meeting : RecordKind::task, number / 2);
        }
        for (int i : {first, second}) {
            if (!spinUntil([&] { return !device(i).engine().dirtyKeys().isEmpty(); }))
                fail(letter(i) + QStringLiteral(" did not notice its change"));
        }
        const qsizetype from = m_service.requests().size();
        if (!pushAtTheSameMoment(device(first), device(second))) {
            fail(letter(first) + QStringLiteral(" and ") + letter(second) + QStringLiteral(" did not come to rest"));
            return;
        }
        checkSynced(second, from);
        checkSynced(first, from);
    }

    void signOutAndIn(int i, const Draw &draw)
    {
        const bool settleFirst = draw.numbers[1] % 2 == 0;
        note(QStringLiteral("%1 signs out%2 and in again")
                 .arg(letter(i), settleFirst ? QString() : QStringLiteral(" at once")));
        if (settleFirst)
            settleAndCheck(i);
        quiet(i);
        signOut(i);
        if (draw.numbers[2] % 3 == 0) {
            // A change made while nobody is signed in belongs to the account that comes back.
            tick(i);
            editSome(i, draw.numbers[3], QStringLiteral("edit while signed out"));
        }
        signIn(i, kRuleUser);
    }

    void visitOtherAccount(int i, const Draw &draw)
    {
        note(QStringLiteral("%1 signs out and signs in as the other account").arg(letter(i)));
        quiet(i);
        signOut(i);
        if (!signIn(i, kOtherUser))
            return;
        const int writes = 1 + int(draw.numbers[1] % 3);
        for (int w = 0; w < writes; ++w) {
            if (!quiet(i))
                return;
            m_world += 700;
            tick(i);
            const quint64 number = draw.numbers[2 + w];
            if (number % 3 != 0 || !editSome(i, number / 3, QStringLiteral("edit")))
                add(i, number % 2 == 0 ? RecordKind::task : RecordKind::meeting, number / 3);
        }
        settleAndCheck(i);
        note(letter(i) + QStringLiteral(" signs out of the other account and in as the first again"));
        quiet(i);
        signOut(i);
        signIn(i, kRuleUser);
    }

    // Signs out as the program does; the service answers, so everything pending goes up first.
    void signOut(int i)
    {
        if (const int unsent = device(i).signOut(); unsent != 0)
            fail(QStringLiteral("%1 signed out with %2 changes unsent").arg(letter(i)).arg(unsent));
    }

    bool signIn(int i, const QString &user)
    {
        const qsizetype from = m_service.requests().size();
        try {
            device(i).signIn(user, kRulePassword);
        } catch (const std::exception &e) {
            fail(QStringLiteral("%1 could not sign in as %2: %3").arg(letter(i), user, QString::fromUtf8(e.what())));
            return false;
        }
        m_accounts[i] = user;
        checkSynced(i, from);
        return true;
    }

    // Settles the device; once it says synced, checks that it holds nothing the service lacks
    // or holds older, when no other device posted after the device last read the service.
    void settleAndCheck(int i)
    {
        const qsizetype from = m_service.requests().size();
        if (!device(i).settle()) {
            fail(letter(i) + QStringLiteral(" did not come to rest"));
            return;
        }
        checkSynced(i, from);
    }

    // The check of settleAndCheck, over the requests from the given one on.
    void checkSynced(int i, qsizetype from)
    {
        RestartableSyncDevice &d = device(i);
        if (d.phase() != SyncPhase::synced || !d.engine().dirtyKeys().isEmpty())
            return;
        const QByteArray mine = QByteArrayLiteral("Bearer ") + d.auth().state().token.value_or(QString()).toUtf8();
        const QList<StandInService::Request> requests = m_service.requests();
        qsizetype lastRead = -1;
        for (qsizetype r = from; r < requests.size(); ++r) {
            if (requests[r].path == QLatin1String("/api/data") && requests[r].method == "GET"
                && requests[r].header("authorization") == mine)
                lastRead = r;
        }
        if (lastRead < 0)
            return;
        for (qsizetype r = lastRead; r < requests.size(); ++r) {
            if (requests[r].path == QLatin1String("/api/data") && requests[r].method == "POST"
                && requests[r].header("authorization") != mine)
                return;
        }
        const QStringList lies = syncedLies(i, m_accounts[i]);
        for (const QString &lie : lies)
            fail(QStringLiteral("%1 says synced but %2").arg(letter(i), lie));
    }

    static QString serviceName(const QString &account)
    {
        return account == kRuleUser ? QStringLiteral("the service") : QStringLiteral("the other account's service");
    }

    // What the device holds that the account's service lacks or holds older.
    QStringList syncedLies(int i, const QString &account)
    {
        QStringList lies;
        const QMap<QString, QString> documents = m_service.documents(account);
        const HeldRecords service = heldOnService(documents);
        const HeldRecords held = heldOnDevice(device(i));
        for (const auto &[kind, records] : held.byKind) {
            const std::map<qint64, HeldRecord> &there = service.byKind.at(kind);
            for (const auto &[id, record] : records) {
                const auto found = there.find(id);
                if (found == there.end())
                    lies << QStringLiteral("%1 lacks its %2 %3 \"%4\"")
                                .arg(serviceName(account), QString::fromLatin1(kindName(kind)), QString::number(id),
                                     record.name);
                else if (found->second.at < record.at
                         || (found->second.at == record.at && found->second.text != record.text))
                    lies << QStringLiteral("%1 holds %2 %3 as \"%4\"%5 at %6, the device \"%7\"%8 at %9")
                                .arg(serviceName(account), QString::fromLatin1(kindName(kind)), QString::number(id),
                                     found->second.name, found->second.binned ? QStringLiteral(" (bin)") : QString(),
                                     when(found->second.at), record.name,
                                     record.binned ? QStringLiteral(" (bin)") : QString(), when(record.at));
            }
        }
        const auto logged = loggedDeletions(documents);
        for (const auto &[key, at] : held.pendingDeletions) {
            const auto found = logged.find(key);
            if (found == logged.end() || found->second < at)
                lies << QStringLiteral("it holds a deletion of %1 %2 at %3 that the log of %4 %5")
                            .arg(key.first, QString::number(key.second), when(at / 1000), serviceName(account),
                                 found == logged.end()
                                     ? QStringLiteral("lacks")
                                     : QStringLiteral("holds older, at ") + when(found->second / 1000));
        }
        return lies;
    }

    // ---- At rest ------------------------------------------------------------------------------

    void rest()
    {
        m_op = m_operations + 1;
        note(QStringLiteral("all devices come to rest"));
        for (int i = 0; i < 3; ++i) {
            if (m_accounts[i] != kRuleUser && !signIn(i, kRuleUser))
                return;
        }
        if (!bringToRest(m_service, kRuleUser, {m_devices[0].get(), m_devices[1].get(), m_devices[2].get()})) {
            fail(QStringLiteral("the devices did not come to rest"));
            return;
        }
        const QMap<QString, QString> documents = m_service.documents(kRuleUser);
        const HeldRecords service = heldOnService(documents);
        std::array<HeldRecords, 3> held;
        for (int i = 0; i < 3; ++i) {
            held[i] = heldOnDevice(device(i));
            if (device(i).phase() != SyncPhase::synced)
                fail(letter(i) + QStringLiteral(" is not synced at rest"));
            compareWithService(i, held[i], service);
            for (const QString &lie : syncedLies(i, kRuleUser))
                fail(QStringLiteral("%1 says synced but %2").arg(letter(i), lie));
        }
        checkModel(kRuleUser, service, QStringLiteral("the service"));
        for (int i = 0; i < 3; ++i)
            checkModel(kRuleUser, held[i], letter(i));
        checkModel(kOtherUser, heldOnService(m_service.documents(kOtherUser)),
                   QStringLiteral("the other account's service"));
    }

    void compareWithService(int i, const HeldRecords &held, const HeldRecords &service)
    {
        for (RecordKind kind : kRecordKinds) {
            const std::map<qint64, HeldRecord> empty;
            const auto mine = held.byKind.find(kind);
            const std::map<qint64, HeldRecord> &here = mine == held.byKind.end() ? empty : mine->second;
            const std::map<qint64, HeldRecord> &there = service.byKind.at(kind);
            QStringList differences;
            for (const auto &[id, record] : here) {
                const auto found = there.find(id);
                if (found == there.end())
                    differences << QStringLiteral("%1 \"%2\" only here").arg(id).arg(record.name);
                else if (found->second.text != record.text)
                    differences << QStringLiteral("%1 here \"%2\"%3 at %4, there \"%5\"%6 at %7")
                                       .arg(QString::number(id), record.name,
                                            record.binned ? QStringLiteral(" (bin)") : QString(), when(record.at),
                                            found->second.name,
                                            found->second.binned ? QStringLiteral(" (bin)") : QString(),
                                            when(found->second.at));
            }
            for (const auto &[id, record] : there) {
                if (!here.count(id))
                    differences << QStringLiteral("%1 \"%2\" only on the service").arg(id).arg(record.name);
            }
            if (!differences.isEmpty())
                fail(QStringLiteral("%1's %2 records differ from the service's: %3")
                         .arg(letter(i), QString::fromLatin1(kindName(kind)), differences.join(QStringLiteral("; "))));
        }
    }

    QString describe(const ExpectedEnd &end) const
    {
        QStringList options;
        for (const ModelWrite &write : end.last) {
            options << (write.deletion ? QStringLiteral("gone (deleted on %1 at #%2, %3)")
                                             .arg(letter(write.device))
                                             .arg(write.op)
                                             .arg(when(write.at))
                                       : QStringLiteral("\"%1\"%2 (written on %3 at #%4, %5)")
                                             .arg(write.name, write.binned ? QStringLiteral(" in the bin") : QString(),
                                                  letter(write.device))
                                             .arg(write.op)
                                             .arg(when(write.at)));
        }
        if (end.ownerDeleted) {
            options << QStringLiteral("gone with its owner (deleted on %1 at #%2, %3)")
                           .arg(letter(end.ownerDeleted->device))
                           .arg(end.ownerDeleted->op)
                           .arg(when(end.ownerDeleted->at));
        }
        return options.join(QStringLiteral(" or "));
    }

    // Every record of the account where it should be, as its last write left it, and nothing
    // else there.
    void checkModel(const QString &account, const HeldRecords &held, const QString &where)
    {
        for (const auto &[tag, record] : m_model) {
            if (record.account != account || record.writes.empty())
                continue;
            const auto owner = m_model.find(record.owner);
            const ExpectedEnd end = expectedEnd(record, owner == m_model.end() ? nullptr : &owner->second);
            const std::vector<const HeldRecord *> copies = held.withTag(record.kind, tag);
            if (copies.size() > 1) {
                QStringList ids;
                for (const HeldRecord *copy : copies)
                    ids << QString::number(copy->id);
                fail(QStringLiteral("%1 holds %2 %3 times (ids %4)")
                         .arg(where, tag)
                         .arg(copies.size())
                         .arg(ids.join(u',')));
            } else if (copies.empty()) {
                if (!end.mayBeGone())
                    fail(QStringLiteral("%1 lacks %2; it should hold %3").arg(where, tag, describe(end)));
            } else if (!end.accepts(*copies.front())) {
                fail(QStringLiteral("%1 holds %2 as \"%3\"%4 (id %5); it should hold %6")
                         .arg(where, tag, copies.front()->name,
                              copies.front()->binned ? QStringLiteral(" in the bin") : QString(),
                              QString::number(copies.front()->id), describe(end)));
            }
        }
        for (const auto &[kind, records] : held.byKind) {
            for (const auto &[id, record] : records) {
                const auto model = m_model.find(tagOf(record.name));
                if (model == m_model.end() || model->second.account != account)
                    fail(QStringLiteral("%1 holds %2 %3 \"%4\", which is not a record of %5")
                             .arg(where, QString::fromLatin1(kindName(kind)), QString::number(id), record.name,
                                  account));
            }
        }
    }

    int m_operations;
    QSet<int> m_skipped;
    std::mt19937_64 m_random;
    StandInService m_service;
    QDateTime m_start;
    // The run's time, which every device's clock follows with its own skew (milliseconds).
    qint64 m_world = 0;
    std::array<qint64, 3> m_skews{};
    std::array<std::unique_ptr<RestartableSyncDevice>, 3> m_devices;
    std::array<std::unique_ptr<BackupService>, 3> m_backups;
    std::array<QString, 3> m_accounts;
    std::vector<Archive> m_archives;
    std::map<QString, ModelRecord> m_model;
    int m_op = 0;
    int m_acting = 0;
    int m_tags = 0;
    int m_writes = 0;
    int m_sequence = 0;
    QStringList m_trace;
    QStringList m_failures;
};

// ---- Seeds from the environment -------------------------------------------------------------

// "3,17,40-45" gives 3, 17 and 40 to 45; nothing for a text that does not read so.
std::optional<std::vector<quint64>> numbersOf(const QString &text)
{
    std::vector<quint64> numbers;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        bool okTo = true;
        const QStringList ends = part.trimmed().split(u'-');
        const quint64 from = ends.first().toULongLong(&ok);
        const quint64 to = ends.size() == 2 ? ends.last().toULongLong(&okTo) : from;
        if (!ok || !okTo || ends.size() > 2 || to < from || to - from > 1'000'000)
            return std::nullopt;
        for (quint64 n = from; n <= to; ++n)
            numbers.push_back(n);
    }
    return numbers;
}

std::vector<quint64> convergenceSeeds()
{
    const QString asked = qEnvironmentVariable("LEDRA_CONVERGENCE_SEEDS");
    if (!asked.isEmpty()) {
        if (const std::optional<std::vector<quint64>> seeds = numbersOf(asked); seeds && !seeds->empty())
            return *seeds;
    }
    return {kFixedSeeds.cbegin(), kFixedSeeds.cend()};
}

class SyncConvergenceTest : public ::testing::TestWithParam<quint64>
{};

TEST_P(SyncConvergenceTest, devicesDoingRandomWorkEndAtEveryRecordsLastWriteAndSyncedTellsTheTruth)
{
    const quint64 seed = GetParam();
    int operations = kDefaultOperations;
    if (const int asked = qEnvironmentVariableIntValue("LEDRA_CONVERGENCE_OPS"); asked > 0)
        operations = asked;
    QSet<int> skipped;
    if (const auto listed = numbersOf(qEnvironmentVariable("LEDRA_CONVERGENCE_SKIP"))) {
        for (quint64 n : *listed)
            skipped.insert(int(n));
    }
    ConvergenceRun run(seed, operations, skipped);
    QStringList failures = run.run();
    if (!failures.isEmpty()) {
        // The first of them tell most; the rest follow from them as often as not.
        constexpr qsizetype kShown = 60;
        if (failures.size() > kShown)
            failures = failures.first(kShown) << QStringLiteral("... and %1 more").arg(failures.size() - kShown);
        ADD_FAILURE() << "seed " << seed << ", " << operations << " operations"
                      << (skipped.isEmpty() ? std::string() : ", some left out") << "\n"
                      << run.trace().toStdString() << "\n\nbroken:\n  "
                      << failures.join(QStringLiteral("\n  ")).toStdString()
                      << "\n\nagain: LEDRA_CONVERGENCE_SEEDS=" << seed << " LEDRA_CONVERGENCE_OPS=" << operations
                      << (skipped.isEmpty() ? std::string()
                                            : " LEDRA_CONVERGENCE_SKIP="
                                                  + qEnvironmentVariable("LEDRA_CONVERGENCE_SKIP").toStdString())
                      << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SyncConvergenceTest, ::testing::ValuesIn(convergenceSeeds()),
                         [](const ::testing::TestParamInfo<quint64> &info) {
                             return "seed_" + std::to_string(info.param);
                         });

}  // namespace
