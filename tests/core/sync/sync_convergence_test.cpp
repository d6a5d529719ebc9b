// Devices of one account over the stand-in service, driven through a random mix of work chosen
// by a seed, as an adversary of the sync rule. Three devices start (a fourth may join in the
// middle of the run); the operations are the clerk's and the machines': records of every kind
// added, edited (name, status, checklist, category and department, one by one and in bulk,
// some edits within one whole second), moved to the recycle bin and back, deleted for good;
// uploads that finish and opens of attachments and cabinet files; stages and settings
// documents; backups exported and imported back, also archives older than a removal; restarts
// (some in the middle of a push, some with the boot's recycle-bin purge); pushes at the same
// moment; sign-outs, visits of another account and the set-aside data imported back; clocks
// skewed by seconds, minutes and hours, set back and then right; the service failing for a
// while; records with ids from before the id scheme (a few small ids, so that two devices hold
// one for different records); two databases that drew one tag; the boot's purge by a clock a
// month ahead of the tasks in the recycle bin.
//
// The oracle is the harness's own knowledge, never the times the program stored: every write
// is noted with the clock value the harness gave the device when it made it and its place in
// the run. A record ends at its last write by device time, as the harness set the clocks; the
// only latitude is what whole seconds force (writes in one second, and the second a device
// must add to outrank a version it already holds or sent), counted from the harness's times.
// An import writes what it brings back where the record may be gone by the rule; where a write
// that kept the record may be the last as well, the import may be a copy of a version written
// before, and either end stands.
// An upload or an open is no write: the address, the larger open count and the later open time
// are carried onto whatever write wins. A settings document ends as a save that no later save
// was made over (last push wins). After every settle no device may say synced while the
// service lacks or holds older what it holds; at rest every device, a fresh device and the
// service are checked against the oracle. A failure prints the seed, the mix and the
// operations.
//
// Which kinds of operation a run draws is its mix (kOpKinds names them): "suite" (the kinds
// the program passes today), "all", or a list that starts from one of them and adds a kind by
// its name or takes it away with "-name" ("suite,upload,open", "all,-legacyIds").
//
// The suite runs the cases of kSuiteCases; the cases of kUnmendedCases show faults not yet
// mended (each names the fault) and run only with --gtest_also_run_disabled_tests. Other runs
// come from the environment (scripts/sync-convergence sets them):
//   LEDRA_CONVERGENCE_SEEDS    seeds, a range or a list ("1-500", "3,17,40-45")
//   LEDRA_CONVERGENCE_OPS      operations per seed (70 when not given)
//   LEDRA_CONVERGENCE_MIX      the mix ("suite" when not given)
//   LEDRA_CONVERGENCE_SKIP     operation numbers to leave out ("4,9-12"), for making a failing
//                              run shorter: what every other operation draws stays the same
//   LEDRA_CONVERGENCE_VERBOSE  prints the operations as they run
#include "sync_rule_devices.h"

#include "core/backup/backup_service.h"
#include "core/db/cabinet_dao.h"
#include "core/models/checklist_item.h"
#include "core/rules/work_categories.h"
#include "core/stages/task_stage_store.h"
#include "core/sync/deleted_log.h"
#include "core/sync/sync_engine_keys.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <set>

namespace {

const QString kRuleUser = QStringLiteral("clerk");
const QString kOtherUser = QStringLiteral("other");
const QString kRulePassword = QStringLiteral("secret1");
const QString kRuleLog = QStringLiteral("deleted_log_v1");
// Operations per seed when a case or the environment does not say.
constexpr int kDefaultOperations = 70;
// Devices at most in a run: three from the start and one that may join.
constexpr int kMaxDevices = 4;

enum class RecordKind { task, module, attachment };
constexpr std::array<RecordKind, 3> kRecordKinds{RecordKind::task, RecordKind::module, RecordKind::attachment};

// The modules whose records travel (duty's stay on the device).
constexpr std::array<WorkModule, 6> kSyncedModules{WorkModule::meeting, WorkModule::document, WorkModule::trip,
                                                   WorkModule::seal,    WorkModule::supply,   WorkModule::schedule};

const char *kindName(RecordKind kind)
{
    switch (kind) {
    case RecordKind::task:
        return "task";
    case RecordKind::module:
        return "module record";
    case RecordKind::attachment:
        return "attachment";
    }
    return "";
}

// The kind a deletion of the record is logged under.
QString deletionKindOf(RecordKind kind, const QString &text)
{
    if (kind == RecordKind::task)
        return QStringLiteral("task");
    if (kind == RecordKind::attachment)
        return QStringLiteral("attachment");
    const std::optional<OrderedJson> record = JsonText::parse(text);
    return record ? JsonText::textFormOf(*record, "module") : QString();
}

// The settings documents the run saves, whole, and the app_settings rows that hold them.
const std::array<QString, 3> kSettingsDocuments{QStringLiteral("departments"), QStringLiteral("work_categories"),
                                                QStringLiteral("task_stages")};
QString settingsRowOf(const QString &document)
{
    return QStringLiteral("sync_kv_") + document;
}

// A record's names are "<tag>" when made and "<tag>·<write>" after a rename, so that any copy
// tells which record it is, whatever id it went under.
QString tagOf(const QString &name)
{
    return name.section(u'·', 0, 0);
}

// The members of a record that an upload or an open changes, and those that name the record
// or its owner by id: none of them is part of what a write wrote.
constexpr std::array<const char *, 7> kNotWritten{"id",        "taskId", "moduleId",  "updatedAt",
                                                  "remoteUrl", "opens",  "lastOpenAt"};

// One record as a device or the service holds it, in the terms the checks use.
struct HeldRecord
{
    RecordKind kind = RecordKind::task;
    qint64 id = 0;
    QString name;
    bool binned = false;
    // The update time in whole seconds since the epoch, as stored.
    qint64 at = 0;
    // The record's text as it travels (the codec's), for comparing copies.
    QString text;
    // The text without the members no write decides (kNotWritten): which write it holds.
    QString content;
    QString remoteUrl;
    qint64 opens = 0;
    QString lastOpenAt;
    // Of an attachment: the id of its task or module record.
    std::optional<qint64> owner;
};

HeldRecord heldOf(RecordKind kind, const OrderedJson &record)
{
    HeldRecord held;
    held.kind = kind;
    held.id = JsonText::textFormOf(record, "id").toLongLong();
    held.name = JsonText::textFormOf(record, kind == RecordKind::module ? "title" : "name");
    held.binned = kind == RecordKind::task && !JsonText::textFormOf(record, "deletedAt").isEmpty();
    const std::optional<QDateTime> at = parseSyncDate(JsonText::member(record, "updatedAt"));
    held.at = at ? at->toSecsSinceEpoch() : 0;
    held.text = JsonText::dump(record);
    OrderedJson written = record;
    for (const char *member : kNotWritten)
        written.erase(member);
    held.content = JsonText::dump(written);
    if (kind == RecordKind::attachment) {
        held.remoteUrl = JsonText::textFormOf(record, "remoteUrl");
        held.opens = JsonText::textFormOf(record, "opens").toLongLong();
        held.lastOpenAt = JsonText::textFormOf(record, "lastOpenAt");
        for (const char *owner : {"taskId", "moduleId"}) {
            const QString id = JsonText::textFormOf(record, owner);
            if (!id.isEmpty())
                held.owner = id.toLongLong();
        }
    }
    return held;
}

// What one place (a device or the service) holds of the three kinds, by kind and id.
struct HeldRecords
{
    std::map<RecordKind, std::map<qint64, HeldRecord>> byKind;
    // Deletions waiting on a device: (kind, id) to the latest deletion time in milliseconds.
    std::map<std::pair<QString, qint64>, qint64> pendingDeletions;
    // The settings documents, by document key (empty while absent).
    std::map<QString, QString> settings;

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
    const HeldRecord *find(RecordKind kind, qint64 id) const
    {
        const auto records = byKind.find(kind);
        if (records == byKind.end())
            return nullptr;
        const auto found = records->second.find(id);
        return found == records->second.end() ? nullptr : &found->second;
    }
};

HeldRecords heldOnDevice(RestartableSyncDevice &device)
{
    HeldRecords held;
    for (RecordKind kind : kRecordKinds)
        held.byKind[kind];
    for (const Task &task : waitFor(device.dao().getAllTasks()))
        held.add(heldOf(RecordKind::task, encodeTask(task)));
    for (const ModuleItem &item : waitFor(device.dao().getAllModuleItems())) {
        if (std::find(kSyncedModules.cbegin(), kSyncedModules.cend(), item.module()) != kSyncedModules.cend())
            held.add(heldOf(RecordKind::module, encodeModuleItem(item)));
    }
    for (const Attachment &attachment : waitFor(device.dao().getAllAttachments()))
        held.add(heldOf(RecordKind::attachment, encodeAttachment(attachment)));
    for (const DeletedRecord &deletion : waitFor(device.dao().pendingDeletes())) {
        qint64 &latest = held.pendingDeletions[{deletion.kind(), deletion.remoteId()}];
        latest = std::max(latest, deletion.deletedAt().toMSecsSinceEpoch());
    }
    for (const QString &document : kSettingsDocuments)
        held.settings[document] = waitFor(readSettingRow(device.db(), settingsRowOf(document))).value_or(QString());
    return held;
}

QStringList recordDocuments(RecordKind kind)
{
    if (kind == RecordKind::task)
        return {kTasksDocumentKey};
    if (kind == RecordKind::attachment)
        return {kAttachmentsDocumentKey};
    return syncedModuleDocumentKeys();
}

HeldRecords heldOnService(const QMap<QString, QString> &documents)
{
    HeldRecords held;
    for (RecordKind kind : kRecordKinds) {
        held.byKind[kind];
        for (const QString &key : recordDocuments(kind)) {
            const std::optional<OrderedJson> records = JsonText::parse(documents.value(key));
            if (!records || !records->is_array())
                continue;
            for (const OrderedJson &record : *records)
                held.add(heldOf(kind, record));
        }
    }
    for (const QString &document : kSettingsDocuments)
        held.settings[document] = documents.value(document);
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

// ---- The oracle -----------------------------------------------------------------------------

qint64 secondOf(qint64 millis)
{
    return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
}

// One write of a record: an edit (creation, any change of what it holds, the recycle bin, a
// restore) or a deletion, with what the harness knows of it.
struct ModelWrite
{
    // Order of the writes in the run.
    int sequence = 0;
    int op = 0;
    int device = 0;
    // The clock value the harness had given the device, in milliseconds.
    qint64 clock = 0;
    // The device's count of posts when it wrote: two writes of one device with no post between
    // them never had to be told apart by the service.
    int posts = 0;
    bool deletion = false;
    // An import that brought the record back after a deletion.
    bool restore = false;
    QString name;
    bool binned = false;
    // What the write left the record holding (HeldRecord::content).
    QString content;
    // Of a restore: the deletion before it and a write that kept the record were in one second
    // or stood by the whole seconds a device may add, so the record may have been there still
    // and the import then a copy (no write) of a version written before.
    bool mayBeCopy = false;
};

struct ModelRecord
{
    RecordKind kind = RecordKind::task;
    QString account;
    std::vector<ModelWrite> writes;
    // Of an attachment: the tag of the task or module record it belongs to, if any.
    QString owner;
    // What uploads and opens gave it: carried onto any write, never lost.
    bool uploaded = false;
    qint64 opens = 0;
    QString lastOpenAt;
    // The imports that held the record while it stood (copies, no writes), each as the restore
    // it becomes once a removal made later by a clock no later than the import's is noted: by
    // device time that removal came first, and the import brought the record back. (The
    // importing device cannot tell it from one made before the import and sent after it.)
    std::vector<ModelWrite> heldByImports;
    // Of each restore such an import became (by its sequence): the versions written before the
    // import by device time, any of which the device may have held when the removal reached it
    // (the restore keeps what the device holds then).
    std::map<int, QStringList> heldSince;
};

// What a record may end as: the writes that may be its last.
struct ExpectedEnd
{
    std::vector<ModelWrite> last;
    // The owner's deletion that may have taken an attachment with it.
    std::optional<ModelWrite> ownerDeleted;
    // ModelRecord::heldSince.
    std::map<int, QStringList> heldSince;
    bool mayBeGone() const
    {
        return ownerDeleted || std::any_of(last.cbegin(), last.cend(), [](const ModelWrite &w) { return w.deletion; });
    }
    bool accepts(const HeldRecord &record) const
    {
        return std::any_of(last.cbegin(), last.cend(), [&](const ModelWrite &w) {
            const auto since = heldSince.find(w.sequence);
            return !w.deletion
                   && (w.content == record.content
                       || (since != heldSince.end() && since->second.contains(record.content)));
        });
    }
};

// The last writes of a record by the rule: of the writes no later write of the same device
// replaced, the one with the latest clock; and every other such write that whole seconds can
// make tie with it or outrank it. A write (a deletion too) may be stored up to the second after
// a version its device may hold (any earlier write of another device, a deletion, or one of its
// own it may have sent), never more: `upper` bounds the second each write may be stored at.
std::vector<ModelWrite> lastWrites(const std::vector<ModelWrite> &writes)
{
    std::vector<qint64> upper(writes.size());
    for (size_t k = 0; k < writes.size(); ++k) {
        const ModelWrite &w = writes[k];
        qint64 bound = secondOf(w.clock);
        for (size_t j = 0; j < k; ++j) {
            const ModelWrite &before = writes[j];
            const bool mustOutrank = before.deletion || before.device != w.device || before.posts != w.posts;
            bound = std::max(bound, upper[j] + (mustOutrank ? 1 : 0));
        }
        upper[k] = bound;
    }
    std::vector<size_t> standing;
    for (size_t k = 0; k < writes.size(); ++k) {
        const bool replaced = std::any_of(writes.cbegin() + qsizetype(k) + 1, writes.cend(),
                                          [&](const ModelWrite &later) { return later.device == writes[k].device; });
        if (!replaced)
            standing.push_back(k);
    }
    std::vector<ModelWrite> last;
    if (standing.empty())
        return last;
    size_t best = standing.front();
    for (size_t k : standing) {
        if (writes[k].clock >= writes[best].clock)
            best = k;
    }
    for (size_t k : standing) {
        if (k == best || upper[k] >= secondOf(writes[best].clock))
            last.push_back(writes[k]);
    }
    return last;
}

ExpectedEnd expectedEnd(const ModelRecord &record, const ModelRecord *owner)
{
    ExpectedEnd end;
    end.last = lastWrites(record.writes);
    end.heldSince = record.heldSince;
    // Where an import was a copy, the record that was there holds what the writes without it
    // left (never gone by that: the record was there).
    std::vector<ModelWrite> written;
    std::copy_if(record.writes.cbegin(), record.writes.cend(), std::back_inserter(written),
                 [](const ModelWrite &w) { return !w.mayBeCopy; });
    if (written.size() != record.writes.size()) {
        for (const ModelWrite &write : lastWrites(written)) {
            if (!write.deletion)
                end.last.push_back(write);
        }
    }
    if (owner) {
        for (const ModelWrite &write : lastWrites(owner->writes)) {
            if (write.deletion)
                end.ownerDeleted = write;
        }
        // A removal of the owner takes the attachment as it stood then, also when an edit made
        // elsewhere after the removal keeps the owner: the attachment was not written after it.
        qint64 written = std::numeric_limits<qint64>::min();
        for (const ModelWrite &write : record.writes)
            written = std::max(written, secondOf(write.clock));
        for (const ModelWrite &write : owner->writes) {
            if (!end.ownerDeleted && write.deletion && secondOf(write.clock) >= written)
                end.ownerDeleted = write;
        }
    }
    return end;
}

// A settings document's saves: the whole document as one device saved it, and the saves that
// device had seen (read from the service or saved itself) when it saved.
struct SettingsSave
{
    int sequence = 0;
    int op = 0;
    // -1 for what a device held when it first signed in.
    int device = -1;
    QString value;
    std::set<int> seen;
};

struct SettingsModel
{
    std::vector<SettingsSave> saves;
    // Of each device, the saves (by index) it has held.
    std::array<std::set<int>, kMaxDevices> seen;
    // Of each device, the value it held when last looked at or saved: a value it still holds
    // is the save it had, not a later save of the same value elsewhere that it never read.
    std::array<std::optional<QString>, kMaxDevices> held;

    // The saves no later save of the same device, or of a device that had seen them, replaced:
    // the last push of any of them may win.
    std::vector<const SettingsSave *> standing() const
    {
        std::vector<const SettingsSave *> found;
        for (size_t k = 0; k < saves.size(); ++k) {
            bool replaced = false;
            for (size_t j = k + 1; j < saves.size() && !replaced; ++j)
                replaced = (saves[k].device >= 0 && saves[j].device == saves[k].device) || saves[j].seen.count(int(k));
            if (!replaced)
                found.push_back(&saves[k]);
        }
        return found;
    }
};

// ---- Kinds of operation and mixes -----------------------------------------------------------

enum class Op {
    addTask,
    addModuleRecord,
    addAttachment,
    addCabinetFile,
    edit,
    editTwiceInOneSecond,
    editRightAfterPush,
    status,
    checklist,
    categoryAndDepartment,
    bulkCategory,
    bulkDepartment,
    stage,
    cabinetFlags,
    upload,
    open,
    deleteForGood,
    moveToBin,
    restoreFromBin,
    exportBackup,
    importBackup,
    restart,
    restartWithPurge,
    pushAtOnce,
    settle,
    pass,
    signOutAndIn,
    visitOtherAccount,
    importSetAside,
    settings,
    clockLeap,
    clockSkew,
    clockBackThenRight,
    clockMonthAhead,
    freshDevice,
    serviceFailing,
    signOutWhileFailing,
    legacyIds,
    sharedTag,
    purgeMonthAhead,
};

struct OpKind
{
    Op op;
    const char *name;
    int weight;
    // In the mix "suite": the program passes it today.
    bool inSuite;
};

constexpr OpKind kOpKinds[] = {
    {Op::addTask, "addTask", 10, true},
    {Op::addModuleRecord, "addModule", 6, true},
    {Op::addAttachment, "addAttachment", 6, true},
    {Op::addCabinetFile, "addCabinetFile", 3, true},
    {Op::edit, "edit", 16, true},
    {Op::editTwiceInOneSecond, "editTwice", 5, true},
    {Op::editRightAfterPush, "editAfterPush", 4, true},
    {Op::status, "status", 4, true},
    {Op::checklist, "checklist", 3, true},
    {Op::categoryAndDepartment, "category", 3, true},
    {Op::bulkCategory, "bulkCategory", 1, true},
    {Op::bulkDepartment, "bulkDepartment", 1, true},
    {Op::stage, "stage", 2, true},
    {Op::cabinetFlags, "cabinetFlags", 3, true},
    {Op::upload, "upload", 4, false},
    {Op::open, "open", 4, false},
    {Op::deleteForGood, "delete", 6, true},
    {Op::moveToBin, "bin", 4, true},
    {Op::restoreFromBin, "unbin", 3, true},
    {Op::exportBackup, "export", 2, true},
    {Op::importBackup, "import", 3, true},
    {Op::restart, "restart", 4, true},
    {Op::restartWithPurge, "purge", 2, false},
    {Op::pushAtOnce, "pushAtOnce", 5, true},
    {Op::settle, "settle", 10, true},
    {Op::pass, "pass", 3, true},
    {Op::signOutAndIn, "signOut", 2, true},
    {Op::visitOtherAccount, "otherAccount", 2, true},
    {Op::importSetAside, "importSetAside", 1, false},
    {Op::settings, "settings", 3, true},
    {Op::clockLeap, "clockLeap", 1, true},
    {Op::clockSkew, "clockSkew", 2, false},
    {Op::clockBackThenRight, "clockBack", 1, false},
    {Op::clockMonthAhead, "clockMonth", 1, false},
    {Op::freshDevice, "freshDevice", 1, true},
    {Op::serviceFailing, "failing", 1, false},
    {Op::signOutWhileFailing, "signOutFailing", 1, false},
    {Op::legacyIds, "legacyIds", 2, false},
    // Kinds added later come last: a mix without them draws what it drew before.
    {Op::sharedTag, "sharedTag", 1, false},
    {Op::purgeMonthAhead, "purgeAhead", 1, false},
};

// The kinds a mix turns on, or nothing (with the word it could not read) for a mix that does
// not read so.
std::optional<std::set<Op>> opsOfMix(const QString &mix, QString *unread = nullptr)
{
    std::set<Op> on;
    const QStringList words = mix.split(u',', Qt::SkipEmptyParts);
    for (int w = 0; w < words.size(); ++w) {
        const QString word = words[w].trimmed();
        if (w == 0 && (word == QLatin1String("suite") || word == QLatin1String("all"))) {
            for (const OpKind &kind : kOpKinds) {
                if (kind.inSuite || word == QLatin1String("all"))
                    on.insert(kind.op);
            }
            continue;
        }
        const bool off = word.startsWith(u'-');
        const QString name = off ? word.mid(1) : word;
        const auto kind = std::find_if(std::cbegin(kOpKinds), std::cend(kOpKinds),
                                       [&](const OpKind &k) { return name == QLatin1String(k.name); });
        if (kind == std::cend(kOpKinds)) {
            if (unread)
                *unread = word;
            return std::nullopt;
        }
        if (off)
            on.erase(kind->op);
        else
            on.insert(kind->op);
    }
    return on;
}

// The numbers one operation is chosen and done with; drawn for every operation, left out or
// not, so that leaving one out does not change what the others draw.
struct Draw
{
    quint64 kind = 0;
    std::array<quint64, 5> numbers{};
};

struct Archive
{
    QString path;
    int device = 0;
    int op = 0;
    // The tags of the account's records in it.
    QSet<QString> tags;
    bool setAside = false;
};

// ---- The run --------------------------------------------------------------------------------

class ConvergenceRun
{
public:
    ConvergenceRun(quint64 seed, int operations, std::set<Op> mix, QSet<int> skipped)
        : m_operations(operations), m_mix(std::move(mix)), m_skipped(std::move(skipped)), m_random(seed)
    {
        if (!m_service.start())
            throw std::runtime_error("the stand-in service could not listen");
        m_service.seedAccount(kRuleUser, kRulePassword);
        m_service.seedAccount(kOtherUser, kRulePassword);
        m_start = QDateTime::fromMSecsSinceEpoch((QDateTime::currentMSecsSinceEpoch() / 1000 - 3'600) * 1000);
        m_world = m_start.toMSecsSinceEpoch();
        for (int i = 0; i < 3; ++i)
            m_skews[i] = qint64(m_random() % 1'801) - 900;
        for (int i = 0; i < kMaxDevices; ++i)
            m_rightSkews[i] = m_skews[i];
        for (int i = 0; i < 3; ++i)
            m_devices[i] = std::make_unique<RestartableSyncDevice>(m_service, m_start);
        m_count = 3;
    }

    ~ConvergenceRun()
    {
        for (const Archive &archive : m_archives)
            QFile::remove(archive.path);
        for (auto &backups : m_backups)
            backups.reset();
        m_fresh.reset();
        for (auto &device : m_devices)
            device.reset();
    }

    // Runs the operations, brings the devices to rest and checks the rule; gives what broke it.
    QStringList run()
    {
        for (int i = 0; i < m_count; ++i) {
            m_devices[i]->signIn(kRuleUser, kRulePassword);
            m_accounts[i] = kRuleUser;
            makeBackups(i);
        }
        for (int i = 0; i < m_count; ++i)
            observeSettings(i);
        int total = 0;
        for (const OpKind &kind : kOpKinds)
            total += m_mix.count(kind.op) ? kind.weight : 0;
        if (total == 0)
            return {QStringLiteral("the mix turns no kind of operation on")};
        for (m_op = 1; m_op <= m_operations && m_failures.size() < 20; ++m_op) {
            Draw draw;
            draw.kind = m_random() % quint64(total);
            for (quint64 &number : draw.numbers)
                number = m_random();
            const quint64 step = m_random() % 4 == 0 ? 0 : m_random() % 1'200;
            if (m_skipped.contains(m_op))
                continue;
            m_world += qint64(step);
            endFailingWhenDue();
            setClocksRightWhenDue();
            perform(opOfDraw(draw.kind), draw);
            for (int i = 0; i < m_count; ++i)
                awaitSignals(i);
        }
        rest();
        return m_failures;
    }

    QString trace() const { return m_trace.join(u'\n'); }

private:
    Op opOfDraw(quint64 value) const
    {
        for (const OpKind &kind : kOpKinds) {
            if (!m_mix.count(kind.op))
                continue;
            if (value < quint64(kind.weight))
                return kind.op;
            value -= quint64(kind.weight);
        }
        return Op::settle;
    }
    bool on(Op op) const { return m_mix.count(op) > 0; }

    RestartableSyncDevice &device(int i) { return i < kMaxDevices ? *m_devices[i] : *m_fresh; }
    static QString letter(int i)
    {
        return i < kMaxDevices ? QString(QChar(u'A' + i)) : QStringLiteral("a fresh device");
    }
    // A time as seconds after the start, for the trace.
    QString when(qint64 seconds) const { return QStringLiteral("+%1s").arg(seconds - m_start.toSecsSinceEpoch()); }
    QString clockOf(int i) { return when(device(i).clock.now().toSecsSinceEpoch()); }
    bool failing() const { return m_failingUntil > 0; }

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

    // The device's posts so far, over every start of its program.
    int postsOf(int i) { return m_postsBefore[i] + device(i).parts().posts->pushes(); }

    // The device's clock catches up with the run's time (never going back).
    void tick(int i)
    {
        FixedClock &clock = device(i).clock;
        clock.setMicros(std::max(clock.nowMicros(), (m_world + m_skews[i]) * 1000));
    }
    // The device's clock is set to the run's time and its skew, back as well as ahead.
    void setClock(int i)
    {
        device(i).clock.setMicros((m_world + m_skews[i]) * 1000);
        note(QStringLiteral("%1's clock is set to %2").arg(letter(i), clockOf(i)));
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

    // ---- Noting writes --------------------------------------------------------------------

    enum class Made { byTheClerk, byAnUploadOrOpen, byAnImport, byThePurge };

    // Notes what the device's data changed to since `before` as the writes of this operation,
    // at the clock the harness gave the device: every record whose content changed (or, of an
    // edit of the clerk's, that the edit stamped though it saved what the record held: a save
    // is a write), every
    // removal with a pending deletion (a deletion), every settings document saved. An import
    // writes only what it brings back after a deletion (the rest are copies of writes made
    // before); the purge writes nothing of the clerk's.
    void noteChanges(int i, const HeldRecords &before, const QString &what, Made made = Made::byTheClerk,
                     const Archive *archive = nullptr, bool overwrote = false)
    {
        const HeldRecords after = heldOnDevice(device(i));
        const qint64 clock = device(i).clock.now().toMSecsSinceEpoch();
        const int posts = postsOf(i);
        for (const auto &[kind, records] : after.byKind) {
            for (const auto &[id, record] : records) {
                const auto model = m_model.find(tagOf(record.name));
                if (model == m_model.end() || model->second.account != m_accounts[i])
                    continue;
                const HeldRecord *was = before.find(kind, id);
                ModelRecord &r = model->second;
                bool write = false;
                bool restore = false;
                bool mayBeCopy = false;
                if (made == Made::byTheClerk || made == Made::byAnUploadOrOpen) {
                    write =
                        !was || was->content != record.content || (made == Made::byTheClerk && was->at != record.at);
                } else if (made == Made::byAnImport && archive && archive->tags.contains(tagOf(record.name))) {
                    // Brought back when the record may be gone by the rule at this moment.
                    const std::vector<ModelWrite> last = lastWrites(r.writes);
                    restore = std::any_of(last.cbegin(), last.cend(), [](const ModelWrite &w) { return w.deletion; });
                    mayBeCopy = restore && std::any_of(last.cbegin(), last.cend(), [](const ModelWrite &w) {
                                    return !w.deletion;
                                });
                    write = restore;
                    if (!restore)
                        r.heldByImports.push_back({++m_sequence, m_op, i, clock, posts, false, true, record.name,
                                                   record.binned, record.content});
                }
                if (restore) {
                    r.uploaded = false;
                    r.opens = 0;
                    r.lastOpenAt.clear();
                }
                if (write) {
                    r.writes.push_back({++m_sequence, m_op, i, clock, posts, false, restore, record.name, record.binned,
                                        record.content, mayBeCopy});
                    noteMore(QStringLiteral("%1 %2 %3 %4 (id %5) -> \"%6\"%7 at clock %8, stored at %9")
                                 .arg(letter(i), restore ? QStringLiteral("brings back") : what,
                                      QString::fromLatin1(kindName(kind)), tagOf(record.name), QString::number(id),
                                      record.name, record.binned ? QStringLiteral(" in the bin") : QString(),
                                      when(secondOf(clock)), when(record.at)));
                } else if (was && was->text != record.text && made != Made::byTheClerk
                           && made != Made::byAnUploadOrOpen) {
                    noteMore(
                        QStringLiteral("%1 copies %2 (id %3) \"%4\" stored at %5")
                            .arg(letter(i), tagOf(record.name), QString::number(id), record.name, when(record.at)));
                }
                noteCarried(r, record, write ? nullptr : was, i, id);
            }
        }
        for (const auto &[kind, records] : before.byKind) {
            for (const auto &[id, record] : records) {
                if (after.find(kind, id))
                    continue;
                const auto model = m_model.find(tagOf(record.name));
                if (model == m_model.end() || model->second.account != m_accounts[i])
                    continue;
                const bool logged = after.pendingDeletions.count({deletionKindOf(kind, record.text), id}) > 0;
                if (made == Made::byTheClerk && logged) {
                    ModelRecord &r = model->second;
                    r.writes.push_back({++m_sequence, m_op, i, clock, posts, true, false, QString(), false, QString()});
                    restoreByEarlierRemoval(r, clock, tagOf(record.name));
                    // The removal takes the version that held them: a write made after it keeps
                    // only the uploads and opens its own device's copy holds (noteCarried).
                    r.uploaded = false;
                    r.opens = 0;
                    r.lastOpenAt.clear();
                    noteMore(QStringLiteral("%1 deletes %2 %3 (id %4) at clock %5")
                                 .arg(letter(i), QString::fromLatin1(kindName(kind)), tagOf(record.name),
                                      QString::number(id), when(secondOf(clock))));
                } else {
                    noteMore(QStringLiteral("%1 no longer holds %2 (id %3)%4")
                                 .arg(letter(i), record.name, QString::number(id),
                                      logged ? QStringLiteral(", a deletion noted") : QString()));
                }
            }
        }
        if (m_accounts[i] != kRuleUser)
            return;
        for (const QString &document : kSettingsDocuments) {
            const QString value = after.settings.at(document);
            const bool changed = value != before.settings.at(document);
            if (made == Made::byThePurge)
                continue;
            if (made == Made::byAnImport) {
                // An import saves the archive's documents whole, as the clerk's choice: a merge
                // those that differ from the device's, an overwrite every one. An overwrite
                // leaves none where the archive holds none; what the devices end with then is
                // the clerk's call, not the rule's.
                if (overwrote && value.isEmpty()) {
                    if (m_settings.erase(document))
                        noteMore(QStringLiteral("%1 overwrites %2; it is checked no more").arg(letter(i), document));
                    continue;
                }
                if (!overwrote && !changed)
                    continue;
            } else if (!changed) {
                continue;
            }
            if (!m_settings.count(document))
                continue;
            SettingsModel &settings = m_settings[document];
            settings.saves.push_back({++m_sequence, m_op, i, value, settings.seen[i]});
            settings.seen[i].insert(int(settings.saves.size()) - 1);
            settings.held[i] = value;
            noteMore(QStringLiteral("%1 saves %2 (save %3): %4")
                         .arg(letter(i), document)
                         .arg(settings.saves.size())
                         .arg(value.left(120)));
        }
    }

    // A removal just noted whose clock is no later than an import that held the record came
    // before that import by device time: when the record was gone by the rule at the import's
    // time (every write of a clock no later counted, made before the import or after), the
    // import brought it back, a write in its place in the run.
    void restoreByEarlierRemoval(ModelRecord &r, qint64 removalClock, const QString &tag)
    {
        for (auto held = r.heldByImports.begin(); held != r.heldByImports.end();) {
            std::vector<ModelWrite> earlier;
            for (const ModelWrite &w : r.writes) {
                if (secondOf(w.clock) <= secondOf(held->clock))
                    earlier.push_back(w);
            }
            const std::vector<ModelWrite> last = lastWrites(earlier);
            if (secondOf(removalClock) > secondOf(held->clock)
                || std::none_of(last.cbegin(), last.cend(), [](const ModelWrite &w) { return w.deletion; })) {
                ++held;
                continue;
            }
            std::vector<ModelWrite> versions;
            std::copy_if(earlier.cbegin(), earlier.cend(), std::back_inserter(versions),
                         [](const ModelWrite &w) { return !w.deletion; });
            for (const ModelWrite &version : lastWrites(versions)) {
                if (version.content != held->content)
                    r.heldSince[held->sequence] << version.content;
            }
            noteMore(
                QStringLiteral("%1's import at #%2 (clock %3) brought %4 back: the removal came first by device time")
                    .arg(letter(held->device))
                    .arg(held->op)
                    .arg(when(secondOf(held->clock)))
                    .arg(tag));
            const auto place = std::find_if(r.writes.begin(), r.writes.end(),
                                            [&](const ModelWrite &w) { return w.sequence > held->sequence; });
            r.writes.insert(place, *held);
            held = r.heldByImports.erase(held);
        }
    }

    // What an upload or an open left on the device's copy is kept, whichever write wins: what
    // rose since `was` (the copy before the operation), or all the copy holds when the device
    // wrote the record (nothing given for `was`). A copy a removal has since taken elsewhere
    // is no ground for it.
    void noteCarried(ModelRecord &r, const HeldRecord &record, const HeldRecord *was, int i, qint64 id)
    {
        if (record.kind != RecordKind::attachment)
            return;
        if (was && record.remoteUrl.isEmpty() == was->remoteUrl.isEmpty() && record.opens <= was->opens
            && record.lastOpenAt <= was->lastOpenAt)
            return;
        if (!record.remoteUrl.isEmpty() && !r.uploaded) {
            r.uploaded = true;
            noteMore(QStringLiteral("%1 holds the address of %2 (id %3)").arg(letter(i), tagOf(record.name)).arg(id));
        }
        if (record.opens > r.opens || record.lastOpenAt > r.lastOpenAt) {
            r.opens = std::max(r.opens, record.opens);
            r.lastOpenAt = std::max(r.lastOpenAt, record.lastOpenAt);
            noteMore(QStringLiteral("%1 holds %2 (id %3) opened %4 times, last at %5")
                         .arg(letter(i), tagOf(record.name))
                         .arg(id)
                         .arg(record.opens)
                         .arg(record.lastOpenAt));
        }
    }

    // The saves of each settings document that the device holds now are seen by it.
    void observeSettings(int i)
    {
        if (m_accounts[i] != kRuleUser || i >= kMaxDevices)
            return;
        for (const QString &document : kSettingsDocuments) {
            if (m_op > 0 && !m_settings.count(document))
                continue;
            const QString value = waitFor(readSettingRow(device(i).db(), settingsRowOf(document))).value_or(QString());
            SettingsModel &settings = m_settings[document];
            if (settings.held[i] == value)
                continue;
            settings.held[i] = value;
            bool known = false;
            for (size_t k = 0; k < settings.saves.size(); ++k) {
                if (settings.saves[k].value == value) {
                    settings.seen[i].insert(int(k));
                    known = true;
                }
            }
            if (!known && m_op == 0) {
                settings.saves.push_back({++m_sequence, m_op, -1, value, {}});
                settings.seen[i].insert(int(settings.saves.size()) - 1);
            }
        }
    }

    // ---- Operations --------------------------------------------------------------------------

    void perform(Op op, const Draw &draw)
    {
        const int i = int(draw.numbers[0] % quint64(m_count));
        const quint64 n = draw.numbers[1];
        // A local change: the device at rest, its clock caught up, what it held before noted.
        const auto local = [&](const QString &what, auto &&change) {
            if (!quiet(i))
                return;
            tick(i);
            const HeldRecords before = heldOnDevice(device(i));
            m_acting = i;
            if (change(before))
                noteChanges(i, before, what,
                            op == Op::upload || op == Op::open ? Made::byAnUploadOrOpen : Made::byTheClerk);
        };
        switch (op) {
        case Op::addTask:
        case Op::addModuleRecord:
        case Op::addAttachment:
        case Op::addCabinetFile:
        case Op::legacyIds:
            local(QStringLiteral("adds"), [&](const HeldRecords &before) { return add(i, op, n, before); });
            return;
        case Op::edit:
            local(QStringLiteral("renames"), [&](const HeldRecords &before) { return renameSome(i, n, before); });
            return;
        case Op::editTwiceInOneSecond:
            local(QStringLiteral("renames"), [&](const HeldRecords &before) {
                const std::optional<HeldRecord> row = pick(i, before, n, {}, false);
                if (!row)
                    return false;
                rename(i, *row);
                noteChanges(i, before, QStringLiteral("renames"));
                const HeldRecords between = heldOnDevice(device(i));
                if (const HeldRecord *again = between.find(row->kind, row->id)) {
                    rename(i, *again);
                    noteChanges(i, between, QStringLiteral("renames again in the same second"));
                }
                return false;
            });
            return;
        case Op::editRightAfterPush:
            local(QStringLiteral("renames"), [&](const HeldRecords &before) {
                const std::optional<HeldRecord> row = pick(i, before, n, {}, false);
                if (!row)
                    return false;
                rename(i, *row);
                noteChanges(i, before, QStringLiteral("renames"));
                settleAndCheck(i);
                if (!quiet(i))
                    return false;
                const HeldRecords between = heldOnDevice(device(i));
                if (const HeldRecord *again = between.find(row->kind, row->id)) {
                    rename(i, *again);
                    noteChanges(i, between, QStringLiteral("renames again in the second of its push"));
                }
                return false;
            });
            return;
        case Op::status:
            local(QStringLiteral("changes the status of"), [&](const HeldRecords &before) {
                const std::optional<HeldRecord> row = pick(i, before, n, {RecordKind::task, RecordKind::module}, false);
                if (!row)
                    return false;
                note(QStringLiteral("%1 changes the status of %2").arg(letter(i), row->name));
                const bool done = row->text.contains(QLatin1String("\"status\":\"done\""));
                const TaskStatus status = done ? TaskStatus::progress : TaskStatus::done;
                if (row->kind == RecordKind::task) {
                    waitFor(device(i).dao().updateStatus(row->id, status));
                } else {
                    const ModuleItem item = *waitFor(device(i).dao().getModuleItem(row->id));
                    waitFor(device(i).dao().updateModuleItem(
                        item.copyWith(ModuleItemsCompanion{.status = status, .updatedAt = device(i).clock.now()})));
                }
                return true;
            });
            return;
        case Op::checklist:
            local(QStringLiteral("writes the checklist of"), [&](const HeldRecords &before) {
                const std::optional<HeldRecord> row = pick(i, before, n, {RecordKind::task}, false);
                if (!row)
                    return false;
                note(QStringLiteral("%1 writes the checklist of %2").arg(letter(i), row->name));
                const QString item = QStringLiteral("c%1").arg(++m_writes);
                waitFor(device(i).dao().saveChecklist(
                    row->id, {ChecklistItem(item, QStringLiteral("第%1项").arg(m_writes), n % 2 == 0)}));
                return true;
            });
            return;
        case Op::categoryAndDepartment:
            local(QStringLiteral("files"), [&](const HeldRecords &before) {
                const std::optional<HeldRecord> row = pick(i, before, n, {RecordKind::task}, true);
                if (!row)
                    return false;
                const QString category = poolName(u'类', draw.numbers[2]);
                const QString department = poolName(u'部', draw.numbers[3]);
                note(QStringLiteral("%1 files %2 under %3, %4").arg(letter(i), row->name, category, department));
                waitFor(device(i).dao().updateTaskFields(
                    row->id, TasksCompanion{.category = category,
                                            .department = std::optional<QString>(department),
                                            .updatedAt = device(i).clock.now()}));
                return true;
            });
            return;
        case Op::bulkCategory:
            local(QStringLiteral("moves to another category"), [&](const HeldRecords &) {
                // Never onto itself: the screens move the tasks of a category removed or renamed.
                const QString from = poolName(u'类', n);
                const QString to = poolName(u'类', n + 1 + draw.numbers[2] % 2);
                note(QStringLiteral("%1 moves every task of %2 to %3").arg(letter(i), from, to));
                waitFor(device(i).dao().reassignCategory(from, to));
                return true;
            });
            return;
        case Op::bulkDepartment:
            local(QStringLiteral("moves to another department"), [&](const HeldRecords &) {
                const QString from = poolName(u'部', n);
                const std::optional<QString> to =
                    draw.numbers[2] % 4 == 0 ? std::nullopt
                                             : std::optional<QString>(poolName(u'部', n + 1 + draw.numbers[2] % 2));
                note(QStringLiteral("%1 moves every task of %2 to %3").arg(letter(i), from, to.value_or("none")));
                waitFor(device(i).dao().reassignDepartment(from, to));
                return true;
            });
            return;
        case Op::stage:
            local(QStringLiteral("adds a stage to"), [&](const HeldRecords &before) {
                if (m_accounts[i] != kRuleUser)
                    return false;
                const std::optional<HeldRecord> row = pick(i, before, n, {RecordKind::task}, false);
                if (!row)
                    return false;
                note(QStringLiteral("%1 adds a stage to %2").arg(letter(i), row->name));
                waitFor(addStage(device(i).db(), QString::number(row->id), QStringLiteral("阶段%1").arg(++m_writes)));
                return true;
            });
            return;
        case Op::cabinetFlags:
            local(QStringLiteral("flags"), [&](const HeldRecords &before) {
                const std::optional<HeldRecord> row = pick(i, before, n, {RecordKind::attachment}, false);
                if (!row)
                    return false;
                CabinetDao &cabinet = device(i).db().cabinetDao();
                const int which = int(draw.numbers[2] % 3);
                note(QStringLiteral("%1 %2 %3")
                         .arg(letter(i), QStringList{"stars", "marks red", "marks done or not"}[which], row->name));
                if (which == 0)
                    waitFor(cabinet.toggleStar(row->id));
                else if (which == 1)
                    waitFor(cabinet.toggleRed(row->id));
                else
                    waitFor(cabinet.setFileDone(row->id, !row->text.contains(QLatin1String("\"done\":true"))));
                return true;
            });
            return;
        case Op::upload:
            local(QStringLiteral("uploads"), [&](const HeldRecords &before) {
                std::vector<HeldRecord> rows = rowsOf(i, before, {RecordKind::attachment}, false);
                std::erase_if(rows, [](const HeldRecord &row) { return !row.remoteUrl.isEmpty(); });
                if (rows.empty())
                    return false;
                const HeldRecord &row = rows[n % rows.size()];
                note(QStringLiteral("%1's upload of %2 finishes").arg(letter(i), row.name));
                // What the uploader does when the file has gone up.
                waitFor(device(i).dao().updateAttachmentRemoteUrl(
                    row.id, QStringLiteral("https://files.example/%1.pdf").arg(tagOf(row.name))));
                return true;
            });
            return;
        case Op::open:
            local(QStringLiteral("opens"), [&](const HeldRecords &before) {
                const std::optional<HeldRecord> row = pick(i, before, n, {RecordKind::attachment}, false);
                if (!row)
                    return false;
                note(QStringLiteral("%1 opens %2").arg(letter(i), row->name));
                waitFor(device(i).db().cabinetDao().recordOpen(row->id));
                return true;
            });
            return;
        case Op::deleteForGood:
            local(QStringLiteral("deletes"), [&](const HeldRecords &before) {
                const std::optional<HeldRecord> row = pick(i, before, n, {}, true);
                if (!row)
                    return false;
                note(QStringLiteral("%1 deletes for good %2 %3 (id %4) at clock %5")
                         .arg(letter(i), QString::fromLatin1(kindName(row->kind)), row->name, QString::number(row->id),
                              clockOf(i)));
                TaskDao &dao = device(i).dao();
                if (row->kind == RecordKind::task)
                    waitFor(dao.deleteTask(row->id));
                else if (row->kind == RecordKind::module)
                    waitFor(dao.deleteModuleItem(*waitFor(dao.getModuleItem(row->id))));
                else
                    waitFor(dao.deleteAttachment(row->id));
                return true;
            });
            return;
        case Op::moveToBin:
        case Op::restoreFromBin:
            local(op == Op::moveToBin ? QStringLiteral("moves to the bin") : QStringLiteral("restores from the bin"),
                  [&](const HeldRecords &before) {
                      std::vector<HeldRecord> rows = rowsOf(i, before, {RecordKind::task}, true);
                      std::erase_if(rows, [&](const HeldRecord &row) { return row.binned == (op == Op::moveToBin); });
                      if (rows.empty())
                          return false;
                      const HeldRecord &row = rows[n % rows.size()];
                      if (op == Op::moveToBin)
                          waitFor(device(i).dao().softDeleteTask(row.id));
                      else
                          waitFor(device(i).dao().restoreTask(row.id));
                      return true;
                  });
            return;
        case Op::exportBackup:
            if (quiet(i))
                exportBackup(i);
            return;
        case Op::importBackup:
        case Op::importSetAside:
            if (quiet(i)) {
                tick(i);
                const bool overwrite = op == Op::importBackup && draw.numbers[2] % 5 >= 3 && !failing();
                importBackup(i, n, overwrite ? ImportStrategy::overwrite : ImportStrategy::merge,
                             op == Op::importSetAside);
            }
            return;
        case Op::restart:
        case Op::restartWithPurge:
            restart(i, int(n % 3), op == Op::restartWithPurge);
            return;
        case Op::pushAtOnce:
            if (!failing())
                pushAtOnce(i, (i + 1 + int(n % quint64(m_count - 1))) % m_count, draw);
            return;
        case Op::settle:
            note(letter(i) + QStringLiteral(" takes the change signal and settles"));
            if (!device(i).takeSignal() && !failing())
                fail(letter(i) + QStringLiteral(" did not come to rest after a change signal"));
            settleAndCheck(i);
            return;
        case Op::pass:
            note(letter(i) + QStringLiteral(" runs a pass (the ticker)"));
            if (quiet(i)) {
                runPass(i);
                settleAndCheck(i);
            }
            return;
        case Op::signOutAndIn:
            if (!failing())
                signOutAndIn(i, draw);
            return;
        case Op::visitOtherAccount:
            if (!failing())
                visitOtherAccount(i, draw);
            return;
        case Op::settings:
            local(QStringLiteral("saves"), [&](const HeldRecords &) {
                if (m_accounts[i] != kRuleUser)
                    return false;
                const QString name = QStringLiteral("s%1").arg(++m_writes);
                if (n % 2 == 0) {
                    note(QStringLiteral("%1 saves the departments with %2").arg(letter(i), name));
                    waitFor(device(i).dao().saveDepartments({poolName(u'部', 0), QStringLiteral("部") + name}));
                } else {
                    note(QStringLiteral("%1 saves the categories with %2").arg(letter(i), name));
                    waitFor(device(i).dao().saveCustomCategories({poolName(u'类', 0), QStringLiteral("类") + name}));
                }
                return true;
            });
            return;
        case Op::clockLeap:
            // A device whose clock runs ahead of the others from now on.
            m_skews[i] += 30'000 + qint64(n % 90'000);
            m_rightSkews[i] = m_skews[i];
            tick(i);
            note(letter(i) + QStringLiteral("'s clock leaps ahead, to ") + clockOf(i));
            return;
        case Op::clockSkew: {
            // From now on the device's clock is off by seconds, minutes or hours, either way.
            const qint64 scale = std::array<qint64, 3>{1'000, 60'000, 3'600'000}[n % 3];
            const qint64 off = (1 + qint64(draw.numbers[2] % 59)) * scale * (draw.numbers[3] % 2 == 0 ? 1 : -1);
            m_skews[i] = m_rightSkews[i] = off;
            note(QStringLiteral("%1's clock runs %2 s off").arg(letter(i)).arg(off / 1000));
            setClock(i);
            return;
        }
        case Op::clockBackThenRight: {
            if (m_setRightAt[i] > 0)
                return;
            const qint64 scale = std::array<qint64, 3>{1'000, 60'000, 3'600'000}[n % 3];
            const qint64 back = (1 + qint64(draw.numbers[2] % 59)) * scale;
            m_skews[i] = m_rightSkews[i] - back;
            m_setRightAt[i] = m_op + 1 + int(draw.numbers[3] % 8);
            note(QStringLiteral("%1's clock is set back by %2 s until #%3")
                     .arg(letter(i))
                     .arg(back / 1000)
                     .arg(m_setRightAt[i]));
            setClock(i);
            return;
        }
        case Op::clockMonthAhead:
            m_skews[i] = m_rightSkews[i] = m_rightSkews[i] + 31LL * 24 * 3'600'000;
            note(letter(i) + QStringLiteral("'s clock runs a month ahead"));
            setClock(i);
            return;
        case Op::freshDevice:
            if (!failing())
                join();
            return;
        case Op::sharedTag:
            if (m_count > 1)
                shareTag(i, (i + 1 + int(n % quint64(m_count - 1))) % m_count);
            return;
        case Op::purgeMonthAhead:
            purgeMonthAhead(i, n);
            return;
        case Op::serviceFailing:
            if (!failing()) {
                m_failingUntil = m_op + 1 + int(n % 6);
                const int status = draw.numbers[2] % 2 == 0 ? 503 : 500;
                note(QStringLiteral("the service fails (%1) until #%2").arg(status).arg(m_failingUntil));
                m_service.setDataFailing(status);
            }
            return;
        case Op::signOutWhileFailing:
            if (failing() && m_accounts[i] == kRuleUser) {
                note(letter(i) + QStringLiteral(" signs out while the service fails, and in again"));
                quiet(i);
                const int unsent = device(i).signOut();
                noteMore(QStringLiteral("%1 changes left unsent").arg(unsent));
                signIn(i, kRuleUser);
            }
            return;
        }
    }

    // One of the names of a small pool, so that bulk moves find tasks filed under it.
    static QString poolName(char16_t prefix, quint64 number)
    {
        return QString(QChar(prefix)) + QChar(u'A' + int(number % 3));
    }

    // The signed-in account's records the device holds, of the kinds asked (all when none);
    // tasks in the recycle bin only when asked.
    std::vector<HeldRecord> rowsOf(int i, const HeldRecords &held, std::vector<RecordKind> kinds, bool binnedTasks)
    {
        std::vector<HeldRecord> rows;
        for (const auto &[kind, records] : held.byKind) {
            if (!kinds.empty() && std::find(kinds.cbegin(), kinds.cend(), kind) == kinds.cend())
                continue;
            for (const auto &[id, record] : records) {
                const auto model = m_model.find(tagOf(record.name));
                if (model == m_model.end() || model->second.account != m_accounts[i])
                    continue;
                if (record.binned && !binnedTasks)
                    continue;
                rows.push_back(record);
            }
        }
        return rows;
    }
    std::optional<HeldRecord> pick(int i, const HeldRecords &held, quint64 number, std::vector<RecordKind> kinds,
                                   bool binnedTasks)
    {
        const std::vector<HeldRecord> rows = rowsOf(i, held, std::move(kinds), binnedTasks);
        if (rows.empty())
            return std::nullopt;
        return rows[number % rows.size()];
    }

    QString newTag(int i, char kind)
    {
        const QString prefix = m_accounts[i] == kRuleUser ? QString() : QStringLiteral("y");
        return prefix + QChar::fromLatin1(kind) + QString::number(++m_tags);
    }

    bool add(int i, Op op, quint64 number, const HeldRecords &before)
    {
        const char letterOfKind = op == Op::addModuleRecord  ? 'M'
                                  : op == Op::addAttachment  ? 'A'
                                  : op == Op::addCabinetFile ? 'F'
                                                             : 'T';
        const RecordKind kind = op == Op::addModuleRecord                             ? RecordKind::module
                                : op == Op::addAttachment || op == Op::addCabinetFile ? RecordKind::attachment
                                                                                      : RecordKind::task;
        const QString tag = newTag(i, letterOfKind);
        ModelRecord &record = m_model[tag];
        record.kind = kind;
        record.account = m_accounts[i];
        const QDateTime now = device(i).clock.now();
        TaskDao &dao = device(i).dao();
        if (op == Op::addTask) {
            addTaskOn(device(i), tag);
        } else if (op == Op::legacyIds) {
            // A record of a database from before the id scheme: a small id, free on this device,
            // from so few that another device holds it for another record as often as not.
            qint64 id = 1 + qint64(number % 5);
            while (before.find(RecordKind::task, id))
                ++id;
            note(QStringLiteral("%1 adds %2 with the id %3, as from before the id scheme").arg(letter(i), tag).arg(id));
            addTaskOn(device(i), tag, id);
        } else if (op == Op::addModuleRecord) {
            const WorkModule module = kSyncedModules[number % kSyncedModules.size()];
            ModuleItemsCompanion row = ModuleItemsCompanion::insert(module, tag, now, TaskStatus::progress);
            row.createdAt = now;
            row.updatedAt = now;
            waitFor(dao.insertModuleItem(row));
        } else {
            // An attachment of a task or a module record the device holds, or a cabinet file of none.
            std::optional<qint64> task;
            std::optional<qint64> moduleItem;
            const std::vector<HeldRecord> owners = rowsOf(i, before, {RecordKind::task, RecordKind::module}, false);
            if (op == Op::addAttachment && !owners.empty() && number % 4 != 0) {
                const HeldRecord &owner = owners[(number / 4) % owners.size()];
                (owner.kind == RecordKind::task ? task : moduleItem) = owner.id;
                record.owner = tagOf(owner.name);
            }
            AttachmentsCompanion row = AttachmentsCompanion::insert(tag, QString());
            if (task)
                row.taskId = *task;
            if (moduleItem)
                row.moduleItemId = *moduleItem;
            row.createdAt = now;
            row.updatedAt = now;
            if (op == Op::addCabinetFile)
                row.dueDate = now.addDays(3);
            waitFor(dao.insertAttachment(row));
        }
        note(QStringLiteral("%1 adds %2%3")
                 .arg(letter(i), tag, record.owner.isEmpty() ? QString() : QStringLiteral(" to ") + record.owner));
        return true;
    }

    void rename(int i, const HeldRecord &row)
    {
        const QString name = tagOf(row.name) + u'·' + QString::number(++m_writes);
        note(QStringLiteral("%1 renames %2 to %3 at clock %4").arg(letter(i), row.name, name, clockOf(i)));
        TaskDao &dao = device(i).dao();
        if (row.kind == RecordKind::task) {
            waitFor(dao.saveName(row.id, name));
        } else if (row.kind == RecordKind::module) {
            const ModuleItem item = *waitFor(dao.getModuleItem(row.id));
            waitFor(dao.updateModuleItem(
                item.copyWith(ModuleItemsCompanion{.title = name, .updatedAt = device(i).clock.now()})));
        } else {
            waitFor(dao.renameAttachment(row.id, name));
        }
    }

    bool renameSome(int i, quint64 number, const HeldRecords &before)
    {
        const std::optional<HeldRecord> row = pick(i, before, number, {}, false);
        if (row)
            rename(i, *row);
        return row.has_value();
    }

    QSet<QString> tagsOfAccount(const HeldRecords &held, const QString &account)
    {
        QSet<QString> tags;
        for (const auto &[kind, records] : held.byKind) {
            for (const auto &[id, record] : records) {
                const auto model = m_model.find(tagOf(record.name));
                if (model != m_model.end() && model->second.account == account)
                    tags.insert(tagOf(record.name));
            }
        }
        return tags;
    }

    void exportBackup(int i)
    {
        if (m_accounts[i] != kRuleUser)
            return;
        const ExportOutcome outcome = waitFor(m_backups[i]->exportAll());
        m_archives.push_back({outcome.archivePath, i, m_op, tagsOfAccount(heldOnDevice(device(i)), kRuleUser), false});
        note(QStringLiteral("%1 exports a backup (archive %2)").arg(letter(i)).arg(m_archives.size()));
    }

    void importBackup(int i, quint64 number, ImportStrategy strategy, bool setAside)
    {
        std::vector<size_t> usable;
        for (size_t a = 0; a < m_archives.size(); ++a) {
            if (m_archives[a].setAside == setAside)
                usable.push_back(a);
        }
        if (usable.empty() || m_accounts[i] != kRuleUser)
            return;
        const Archive &archive = m_archives[usable[number % usable.size()]];
        note(QStringLiteral("%1 imports %2 (made on %3 at #%4): %5")
                 .arg(letter(i), setAside ? QStringLiteral("the set-aside archive") : QStringLiteral("an archive"),
                      letter(archive.device))
                 .arg(archive.op)
                 .arg(labelOf(strategy)));
        const HeldRecords before = heldOnDevice(device(i));
        m_acting = i;
        waitFor(m_backups[i]->apply(archive.path, strategy));
        noteChanges(i, before, QStringLiteral("imports"), Made::byAnImport, &archive,
                    strategy == ImportStrategy::overwrite);
    }

    void restart(int i, int how, bool purge)
    {
        const char *hows[] = {"after settling", "as it stands", "in the middle of a push"};
        note(QStringLiteral("%1 restarts %2%3")
                 .arg(letter(i), QString::fromLatin1(hows[how]),
                      purge ? QStringLiteral(", and its boot purges the recycle bin") : QString()));
        if (how == 0)
            settleAndCheck(i);
        if (how == 2) {
            quiet(i);
            device(i).parts().timers.advance(SyncEngine::kPushDebounceMs);
        }
        m_backups[i].reset();
        m_postsBefore[i] += device(i).parts().posts->pushes();
        if (!device(i).restart())
            fail(letter(i) + QStringLiteral(" did not start again"));
        makeBackups(i);
        if (purge && quiet(i)) {
            tick(i);
            const HeldRecords before = heldOnDevice(device(i));
            const int purged = waitFor(device(i).dao().purgeExpiredRecycleBin());
            noteMore(QStringLiteral("%1 purges %2 tasks from its recycle bin").arg(letter(i)).arg(purged));
            noteChanges(i, before, QStringLiteral("purges"), Made::byThePurge);
        }
    }

    // The device's database holds the tag of another's from now on, as two databases that
    // drew one tag do (one pair in 1,024): its program starts again to read it.
    void shareTag(int i, int other)
    {
        const QString key = QString::fromLatin1(SharedRecords::kTagSettingKey);
        const std::optional<QString> tag =
            waitFor(device(other).db().run([key](SqlConnection &c) { return readSettingValue(c, key); }));
        if (!tag || !quiet(i))
            return;
        note(QStringLiteral("%1's database draws the tag %2, the tag of %3's").arg(letter(i), *tag, letter(other)));
        waitFor(device(i).db().run([key, value = *tag](SqlConnection &c) { writeSettingValue(c, key, value); }));
        restart(i, 1, false);
    }

    // A task in the device's recycle bin (one the clerk moves there now, when it holds none),
    // then the clock runs a month ahead and the program starts again: its boot purges the bin
    // by that clock. The clock is set right with the next operation.
    void purgeMonthAhead(int i, quint64 number)
    {
        if (m_setRightAt[i] > 0 || !quiet(i))
            return;
        tick(i);
        const HeldRecords before = heldOnDevice(device(i));
        std::vector<HeldRecord> binned = rowsOf(i, before, {RecordKind::task}, true);
        std::erase_if(binned, [](const HeldRecord &row) { return !row.binned; });
        if (binned.empty()) {
            const std::optional<HeldRecord> row = pick(i, before, number, {RecordKind::task}, false);
            if (!row)
                return;
            note(QStringLiteral("%1 moves %2 to the recycle bin").arg(letter(i), row->name));
            m_acting = i;
            waitFor(device(i).dao().softDeleteTask(row->id));
            noteChanges(i, before, QStringLiteral("moves to the bin"));
        }
        m_skews[i] = m_rightSkews[i] + 31LL * 24 * 3'600'000;
        m_setRightAt[i] = m_op + 1;
        note(letter(i) + QStringLiteral("'s clock runs a month ahead until the next operation"));
        setClock(i);
        restart(i, 1, true);
    }

    void pushAtOnce(int first, int second, const Draw &draw)
    {
        note(QStringLiteral("%1 and %2 each write, then push at the same moment").arg(letter(first), letter(second)));
        for (int i : {first, second}) {
            if (!quiet(i))
                return;
            tick(i);
            m_acting = i;
            const quint64 number = draw.numbers[i == first ? 2 : 3];
            const HeldRecords before = heldOnDevice(device(i));
            if (number % 2 == 0 || !renameSome(i, number / 2, before))
                add(i, number % 3 == 0 ? Op::addModuleRecord : Op::addTask, number / 2, before);
            noteChanges(i, before, QStringLiteral("writes"));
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
            m_acting = i;
            const HeldRecords before = heldOnDevice(device(i));
            if (renameSome(i, draw.numbers[3], before))
                noteChanges(i, before, QStringLiteral("renames while signed out"));
        }
        signIn(i, kRuleUser);
    }

    void visitOtherAccount(int i, const Draw &draw)
    {
        note(QStringLiteral("%1 signs out and signs in as the other account").arg(letter(i)));
        quiet(i);
        const QSet<QString> tags = tagsOfAccount(heldOnDevice(device(i)), kRuleUser);
        signOut(i);
        const QDir setAside(device(i).home.filePath(QStringLiteral("set-aside")));
        const QStringList before = setAside.entryList(QDir::Files);
        if (!signIn(i, kOtherUser))
            return;
        for (const QString &file : setAside.entryList(QDir::Files)) {
            if (!before.contains(file)) {
                m_archives.push_back({setAside.filePath(file), i, m_op, tags, true});
                noteMore(QStringLiteral("%1 sets the first account's data aside").arg(letter(i)));
            }
        }
        const int writes = 1 + int(draw.numbers[1] % 3);
        for (int w = 0; w < writes; ++w) {
            if (!quiet(i))
                return;
            m_world += 700;
            tick(i);
            m_acting = i;
            const quint64 number = draw.numbers[2 + w];
            const HeldRecords held = heldOnDevice(device(i));
            if (number % 3 != 0 || !renameSome(i, number / 3, held))
                add(i, number % 2 == 0 ? Op::addTask : Op::addModuleRecord, number / 3, held);
            noteChanges(i, held, QStringLiteral("writes"));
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
        observeSettings(i);
        checkSynced(i, from);
        return true;
    }

    // A device new to the account joins: it signs in with an empty database.
    void join()
    {
        if (m_count >= kMaxDevices)
            return;
        const int i = m_count;
        m_skews[i] = m_rightSkews[i] = 0;
        m_devices[i] = std::make_unique<RestartableSyncDevice>(m_service, m_start);
        tick(i);
        note(letter(i) + QStringLiteral(" joins the account"));
        m_accounts[i] = kRuleUser;
        makeBackups(i);
        ++m_count;
        signIn(i, kRuleUser);
    }

    void runPass(int i)
    {
        try {
            waitFor(device(i).engine().pullThenPush());
        } catch (const std::exception &e) {
            noteMore(QStringLiteral("%1's pass fails: %2").arg(letter(i), QString::fromUtf8(e.what())));
        }
    }

    // The service answers again when its time is up; every device then runs a pass.
    void endFailingWhenDue()
    {
        if (!failing() || m_op < m_failingUntil)
            return;
        m_failingUntil = 0;
        m_service.setDataFailing(std::nullopt);
        note(QStringLiteral("the service answers again"));
        for (int i = 0; i < m_count; ++i) {
            if (quiet(i)) {
                runPass(i);
                settleAndCheck(i);
            }
        }
    }

    void setClocksRightWhenDue()
    {
        for (int i = 0; i < m_count; ++i) {
            if (m_setRightAt[i] > 0 && m_op >= m_setRightAt[i]) {
                m_setRightAt[i] = 0;
                m_skews[i] = m_rightSkews[i];
                quiet(i);
                setClock(i);
            }
        }
    }

    // ---- Checks after a settle --------------------------------------------------------------

    // Settles the device; once it says synced, checks that it holds nothing the service lacks
    // or holds older, when no other device posted after the device last read the service.
    void settleAndCheck(int i)
    {
        const qsizetype from = m_service.requests().size();
        if (!device(i).settle() && !failing()) {
            fail(letter(i) + QStringLiteral(" did not come to rest"));
            return;
        }
        observeSettings(i);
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

    // What the device holds that the account's service lacks or holds older: records, their
    // addresses and opens, deletions, settings documents.
    QStringList syncedLies(int i, const QString &account)
    {
        QStringList lies;
        const QMap<QString, QString> documents = m_service.documents(account);
        const HeldRecords service = heldOnService(documents);
        const HeldRecords held = heldOnDevice(device(i));
        for (const auto &[kind, records] : held.byKind) {
            const std::map<qint64, HeldRecord> &there = service.byKind.at(kind);
            for (const auto &[id, record] : records) {
                const QString what =
                    QStringLiteral("%1 %2").arg(QString::fromLatin1(kindName(kind)), QString::number(id));
                const auto found = there.find(id);
                if (found == there.end()) {
                    lies << QStringLiteral("%1 lacks its %2 \"%3\"").arg(serviceName(account), what, record.name);
                    continue;
                }
                const HeldRecord &copy = found->second;
                if (copy.at < record.at || (copy.at == record.at && copy.content != record.content))
                    lies << QStringLiteral("%1 holds %2 as \"%3\"%4 at %5, the device \"%6\"%7 at %8")
                                .arg(serviceName(account), what, copy.name,
                                     copy.binned ? QStringLiteral(" (bin)") : QString(), when(copy.at), record.name,
                                     record.binned ? QStringLiteral(" (bin)") : QString(), when(record.at));
                if (copy.remoteUrl.isEmpty() && !record.remoteUrl.isEmpty())
                    lies << QStringLiteral("%1 lacks the address of %2 \"%3\"")
                                .arg(serviceName(account), what, record.name);
                if (copy.opens < record.opens || copy.lastOpenAt < record.lastOpenAt)
                    lies << QStringLiteral(
                                "%1 holds %2 \"%3\" opened %4 times (last %5), the device %6 times (last %7)")
                                .arg(serviceName(account), what, record.name)
                                .arg(copy.opens)
                                .arg(copy.lastOpenAt)
                                .arg(record.opens)
                                .arg(record.lastOpenAt);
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
        if (account == kRuleUser) {
            for (const auto &[document, value] : held.settings) {
                if (m_settings.count(document) && !value.isEmpty() && service.settings.at(document) != value)
                    lies << QStringLiteral("%1 holds %2 as %3, the device as %4")
                                .arg(serviceName(account), document, service.settings.at(document).left(120),
                                     value.left(120));
            }
        }
        return lies;
    }

    // ---- At rest ------------------------------------------------------------------------------

    // Every device settled, every change signal taken, then one pass of each, in rounds until a
    // round leaves the account's documents on the service as they were.
    bool bringAllToRest()
    {
        for (int round = 0; round < 8; ++round) {
            const QMap<QString, QString> before = m_service.documents(kRuleUser);
            for (int i = 0; i < m_count; ++i) {
                if (!device(i).settle() || !device(i).takeSignal())
                    return false;
            }
            for (int i = 0; i < m_count; ++i) {
                runPass(i);
                if (!device(i).settle())
                    return false;
            }
            if (m_service.documents(kRuleUser) == before)
                return true;
        }
        return false;
    }

    void rest()
    {
        m_op = m_operations + 1;
        note(QStringLiteral("all devices come to rest"));
        if (failing()) {
            m_failingUntil = m_op;
            endFailingWhenDue();
        }
        for (int i = 0; i < m_count; ++i) {
            if (m_accounts[i] != kRuleUser && !signIn(i, kRuleUser))
                return;
        }
        if (!bringAllToRest()) {
            fail(QStringLiteral("the devices did not come to rest"));
            return;
        }
        const QMap<QString, QString> documents = m_service.documents(kRuleUser);
        const HeldRecords service = heldOnService(documents);
        checkModel(kRuleUser, service, QStringLiteral("the service"));
        checkSettings(service, QStringLiteral("the service"));
        for (int i = 0; i < m_count; ++i) {
            const HeldRecords held = heldOnDevice(device(i));
            if (device(i).phase() != SyncPhase::synced)
                fail(letter(i) + QStringLiteral(" is not synced at rest"));
            compareWithService(i, held, service);
            for (const QString &lie : syncedLies(i, kRuleUser))
                fail(QStringLiteral("%1 says synced but %2").arg(letter(i), lie));
            checkModel(kRuleUser, held, letter(i));
            checkSettings(held, letter(i));
        }
        // A device that signs in now takes what the service holds, and only that.
        m_fresh = std::make_unique<RestartableSyncDevice>(m_service, m_start);
        m_fresh->clock.setMicros(m_world * 1000);
        try {
            m_fresh->signIn(kRuleUser, kRulePassword);
        } catch (const std::exception &e) {
            fail(QStringLiteral("a fresh device could not sign in: ") + QString::fromUtf8(e.what()));
            return;
        }
        if (!m_fresh->settle() || m_fresh->phase() != SyncPhase::synced)
            fail(QStringLiteral("a fresh device is not synced at rest"));
        const HeldRecords fresh = heldOnDevice(*m_fresh);
        compareWithService(kMaxDevices, fresh, heldOnService(m_service.documents(kRuleUser)));
        checkModel(kRuleUser, fresh, letter(kMaxDevices));
        checkSettings(fresh, letter(kMaxDevices));
        checkModel(kOtherUser, heldOnService(m_service.documents(kOtherUser)),
                   QStringLiteral("the other account's service"));
    }

    void compareWithService(int i, const HeldRecords &held, const HeldRecords &service)
    {
        for (RecordKind kind : kRecordKinds) {
            const std::map<qint64, HeldRecord> &here = held.byKind.at(kind);
            const std::map<qint64, HeldRecord> &there = service.byKind.at(kind);
            QStringList differences;
            for (const auto &[id, record] : here) {
                const auto found = there.find(id);
                if (found == there.end())
                    differences << QStringLiteral("%1 \"%2\" only here").arg(id).arg(record.name);
                else if (found->second.text != record.text)
                    differences << QStringLiteral("%1 here %2, there %3")
                                       .arg(QString::number(id), record.text.left(400), found->second.text.left(400));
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
            options << (write.deletion ? QStringLiteral("gone (deleted on %1 at #%2, clock %3)")
                                             .arg(letter(write.device))
                                             .arg(write.op)
                                             .arg(when(secondOf(write.clock)))
                                       : QStringLiteral("\"%1\"%2%3 (written on %4 at #%5, clock %6)")
                                             .arg(write.name, write.binned ? QStringLiteral(" in the bin") : QString(),
                                                  write.restore ? QStringLiteral(" brought back") : QString(),
                                                  letter(write.device))
                                             .arg(write.op)
                                             .arg(when(secondOf(write.clock))));
        }
        if (end.ownerDeleted) {
            options << QStringLiteral("gone with its owner (deleted on %1 at #%2, clock %3)")
                           .arg(letter(end.ownerDeleted->device))
                           .arg(end.ownerDeleted->op)
                           .arg(when(secondOf(end.ownerDeleted->clock)));
        }
        return options.join(QStringLiteral(" or "));
    }

    // Every record of the account where it should be, as its last write left it, with what its
    // uploads and opens gave it, and nothing else there.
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
                continue;
            }
            if (copies.empty()) {
                if (!end.mayBeGone())
                    fail(QStringLiteral("%1 lacks %2; it should hold %3").arg(where, tag, describe(end)));
                continue;
            }
            const HeldRecord &copy = *copies.front();
            if (!end.accepts(copy)) {
                fail(QStringLiteral("%1 holds %2 as \"%3\"%4 stored at %5 (id %6, %7); it should hold %8")
                         .arg(where, tag, copy.name, copy.binned ? QStringLiteral(" in the bin") : QString(),
                              when(copy.at), QString::number(copy.id), copy.content.left(300), describe(end)));
            }
            if (record.uploaded && copy.remoteUrl.isEmpty())
                fail(QStringLiteral("%1 holds %2 (id %3) without the address of its upload")
                         .arg(where, tag, QString::number(copy.id)));
            if (copy.opens < record.opens || copy.lastOpenAt < record.lastOpenAt)
                fail(QStringLiteral("%1 holds %2 (id %3) opened %4 times (last %5); it was opened %6 times (last %7)")
                         .arg(where, tag, QString::number(copy.id))
                         .arg(copy.opens)
                         .arg(copy.lastOpenAt)
                         .arg(record.opens)
                         .arg(record.lastOpenAt));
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

    // Each settings document as a save that no later save was made over.
    void checkSettings(const HeldRecords &held, const QString &where)
    {
        for (const auto &[document, settings] : m_settings) {
            const QString value = held.settings.at(document);
            const std::vector<const SettingsSave *> standing = settings.standing();
            const bool accepted = std::any_of(standing.cbegin(), standing.cend(),
                                              [&](const SettingsSave *save) { return save->value == value; });
            if (accepted)
                continue;
            QStringList options;
            for (const SettingsSave *save : standing)
                options << QStringLiteral("%1 (saved on %2 at #%3)")
                               .arg(save->value.left(120),
                                    save->device < 0 ? QStringLiteral("none") : letter(save->device))
                               .arg(save->op);
            fail(QStringLiteral("%1 holds %2 as %3; it should hold %4")
                     .arg(where, document, value.left(120), options.join(QStringLiteral(" or "))));
        }
    }

    int m_operations;
    std::set<Op> m_mix;
    QSet<int> m_skipped;
    std::mt19937_64 m_random;
    StandInService m_service;
    QDateTime m_start;
    // The run's time, which every device's clock follows with its own skew (milliseconds).
    qint64 m_world = 0;
    std::array<qint64, kMaxDevices> m_skews{};
    // The skew a clock set back returns to.
    std::array<qint64, kMaxDevices> m_rightSkews{};
    // The operation at which a clock set back is set right (0: none is).
    std::array<int, kMaxDevices> m_setRightAt{};
    std::array<std::unique_ptr<RestartableSyncDevice>, kMaxDevices> m_devices;
    int m_count = 0;
    std::unique_ptr<RestartableSyncDevice> m_fresh;
    std::array<std::unique_ptr<BackupService>, kMaxDevices> m_backups;
    std::array<QString, kMaxDevices> m_accounts;
    std::array<int, kMaxDevices> m_postsBefore{};
    std::vector<Archive> m_archives;
    std::map<QString, ModelRecord> m_model;
    std::map<QString, SettingsModel> m_settings;
    // The operation at which the failing service answers again (0: it answers).
    int m_failingUntil = 0;
    int m_op = 0;
    int m_acting = 0;
    int m_tags = 0;
    int m_writes = 0;
    int m_sequence = 0;
    QStringList m_trace;
    QStringList m_failures;
};

// ---- Cases ----------------------------------------------------------------------------------

struct ConvergenceCase
{
    quint64 seed = 0;
    int operations = kDefaultOperations;
    const char *mix = "suite";
    // What the case showed when it was made one (a fault mended since, or one still open).
    const char *shows = "";
};

constexpr const char *kAllBefore = "all,-sharedTag,-purgeAhead";
// "all" without the kinds that showed other faults when it was run (imports, two edits in one
// second, ids from before the id scheme, a shared tag, sign-outs with the service down, the
// purges, a clock a month ahead): the mix that found an address and an open never sent.
constexpr const char *kMergedOnly =
    "all,-import,-importSetAside,-editTwice,-legacyIds,-sharedTag,-signOutFailing,-purge,-purgeAhead,-clockMonth";

// The cases of the test suite; each once ended with a device or the service holding the wrong
// thing, and passes now.
const ConvergenceCase kSuiteCases[] = {
    {11},
    {29},
    {83},
    {100},
    {102},
    {107},
    {121},
    {217},
    {330},
    {450},
    // The kinds of "all" as they were before the tag shared and the purge a month ahead came.
    {1, 70, kAllBefore, "an open never sent"},
    {14, 70, kAllBefore, "an open never sent"},
    {6, 70, kAllBefore, "an upload taken for an edit, its address lost"},
    {40, 70, kAllBefore, "an upload taken for an edit"},
    {8, 70, kAllBefore, "the settings documents of a merging import taken for no save"},
    {21, 70, kAllBefore, "the settings documents of an overwriting import taken for no save"},
    {68, 70, "suite", "an edit stored ahead of its clock outranks a later edit elsewhere"},
    {16, 70, "suite,upload,open", "an open carried onto a newer copy at a push, never sent"},
    {3, 200, kMergedOnly, "an address and an open carried onto a newer copy at a push, never sent"},
    {3, 70, "suite,purgeAhead", "the boot's purge by a clock a month ahead empties every bin"},
    {4, 70, "suite,purgeAhead", "the boot's purge by a clock a month ahead empties every bin"},
    {5, 70, "suite,legacyIds", "two records under one id from before the id scheme, one lost"},
    // An archive imported on a device that had not yet pulled a removal of one of its records
    // (or that held it still): the import left the record as it was, and the next pass removed
    // it on every device, though the import brought it back after the removal.
    {23, 70, "suite", "a restore undone by a removal made before it"},
    {38, 70, "suite", "a restore undone by a removal made before it"},
    {47, 70, "suite", "a restore undone by a removal made before it"},
    {52, 70, "suite", "a restore undone by a removal made before it"},
    {73, 70, "suite", "a restore undone by a removal made before it"},
    {90, 70, "suite", "a restore undone by a removal made before it"},
    {132, 70, "suite", "a restore undone by a removal made before it"},
    {174, 70, "suite", "a restore undone by a removal made before it"},
    // An import on the device that removed a record and later took it back edited from
    // elsewhere: the archive's older copy rose past the edit the device held, and won.
    {125, 70, "suite", "an import's older copy of a record once removed here wins over a later edit"},
    // An overwrite and then a merge of one archive on a device that held a version written
    // after a removal: the merge noted its restore with the overwrite's older copy as the
    // version held, so the removal, when it came, was taken for one the restore outlives and the
    // copy rose past the version held, and won on every device.
    {10, 70, "suite", "a second import of an older copy outlives a removal the version held had outlived"},
    {215, 70, "suite", "a second import of an older copy outlives a removal the version held had outlived"},
    // Long runs that ended with a record at an older write or a restore undone (not narrowed
    // down); they pass since restores are noted in a table of their own and no clock is
    // trusted beyond the times a device has seen.
    {3, 200, "suite", "a long run: a record at an older write or a restore undone"},
    {17, 200, "suite", "a long run: a record at an older write or a restore undone"},
    {19, 200, "suite", "a long run: a record at an older write or a restore undone"},
    {20, 200, "suite", "a long run: a record at an older write or a restore undone"},
    {24, 200, "suite", "a long run: a record at an older write or a restore undone"},
    // Imports of records that stood, on a device whose clock had leapt ahead, then removals made
    // by clocks behind it: by device time each removal came first and the import brought the
    // record back (as the importing device must take it: it cannot tell such a removal from one
    // made before the import and sent after it), with the copy it held then.
    {6, 200, "suite", "a removal after an import by a clock behind it is outlived, an overwrite's older copy kept"},
    {22, 200, "suite", "a removal after an import by a clock behind it is outlived, a merge's kept copy kept"},
    {270, 70, "suite", "a removal after a merge import by a clock behind it is outlived"},
    {21, 200, "suite", "a removal after an overwrite import by a clock behind it is outlived"},
    {16, 200, "suite", "an attachment restored after its removal taken by its task's removal pulled at a later time"},
    {13, 200, "suite", "an import taken for a restore though a write after the removal had kept the record"},
    // A settings document one device saved again with the value another device held from its
    // own earlier save: that device never read the new save, so its next save did not replace
    // it, and the later push of the two wins.
    {114, 200, "suite", "a save of a value another device held is no save that device read"},
};

// Cases that end with a record lost or misplaced by a fault not mended yet: they run only with
// --gtest_also_run_disabled_tests, and move to kSuiteCases once the fault is mended.
const ConvergenceCase kUnmendedCases[] = {
    // A imports an archive that holds an attachment it holds too, after B removed it and
    // before that removal reached A: the restore is noted, but A then visits another account,
    // which forgets the note, and B's removal takes the attachment everywhere. Without the
    // visit, A takes C's rename made before the restore over the restored copy (the import kept
    // the archive's older time) and the note then keeps the rename, not what A brought back.
    {9, 200, "suite",
     "a restore noted on a device lost by a visit of another account, or keeping a copy pulled after it"},
    // A task removed at +68s on one device, an attachment added to it at +69s on another (after
    // the removal by device time), the task brought back later by an import: the attachment
    // ends lost on every device. Not yet narrowed down further.
    {39, 200, "suite", "an attachment added after a removal its task outlives is lost"},
    // A merge import on a device that had pulled a removal (+44s) but not an edit made after it
    // elsewhere (+45s) brings the record back at removal + 1 s, the edit's own second: the
    // first of the two to reach the service wins, here the import's older copy.
    {34, 200, "suite", "a restore at removal + 1 s ties with an edit it never saw, and wins"},
    // Long runs not yet narrowed down: a task brought back by an import lost everywhere (44), a
    // task ending at an older write (110, 117).
    {44, 200, "suite", "a long run: a restored task lost"},
    {110, 200, "suite", "a long run: a task at an older write"},
    {117, 200, "suite", "a long run: a task at an older write"},
    // Removals after two merge imports by a clock behind the importing device's: passes or ends
    // with a restored task gone, from run to run (not yet narrowed down).
    {8, 200, "suite", "a long run: a restored task gone in some runs"},
    // Found by the sweeps at the end of the last changes, not yet narrowed down: an attachment
    // an import brought back ending at an older rename (714), an attachment lost (174), a task
    // moved to the bin ending out of it (187).
    {714, 70, "suite", "an attachment brought back ends at an older rename"},
    {174, 200, "suite", "a long run: an attachment lost"},
    {187, 200, "suite", "a long run: a task moved to the bin ends out of it"},
};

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

// The cases the environment asks for; the suite's when it asks for none.
std::vector<ConvergenceCase> convergenceCases()
{
    const QString asked = qEnvironmentVariable("LEDRA_CONVERGENCE_SEEDS");
    if (asked.isEmpty())
        return {std::cbegin(kSuiteCases), std::cend(kSuiteCases)};
    const std::optional<std::vector<quint64>> seeds = numbersOf(asked);
    if (!seeds || seeds->empty())
        throw std::runtime_error("LEDRA_CONVERGENCE_SEEDS is no list of seeds: " + asked.toStdString());
    static const QByteArray mix = qEnvironmentVariable("LEDRA_CONVERGENCE_MIX", QStringLiteral("suite")).toUtf8();
    int operations = kDefaultOperations;
    if (const int ops = qEnvironmentVariableIntValue("LEDRA_CONVERGENCE_OPS"); ops > 0)
        operations = ops;
    std::vector<ConvergenceCase> cases;
    for (quint64 seed : *seeds)
        cases.push_back({seed, operations, mix.constData(), "asked for"});
    return cases;
}

class SyncConvergenceTest : public ::testing::TestWithParam<ConvergenceCase>
{};

TEST_P(SyncConvergenceTest, devicesDoingRandomWorkEndAtEveryRecordsLastWriteAndSyncedTellsTheTruth)
{
    const ConvergenceCase &run = GetParam();
    QString unread;
    const std::optional<std::set<Op>> mix = opsOfMix(QString::fromUtf8(run.mix), &unread);
    ASSERT_TRUE(mix) << "the mix \"" << run.mix << "\" names no kind of operation \"" << unread.toStdString() << "\"";
    QSet<int> skipped;
    if (const auto listed = numbersOf(qEnvironmentVariable("LEDRA_CONVERGENCE_SKIP"))) {
        for (quint64 n : *listed)
            skipped.insert(int(n));
    }
    ConvergenceRun convergence(run.seed, run.operations, *mix, skipped);
    QStringList failures = convergence.run();
    if (!failures.isEmpty()) {
        // The first of them tell most; the rest follow from them as often as not.
        constexpr qsizetype kShown = 60;
        if (failures.size() > kShown)
            failures = failures.first(kShown) << QStringLiteral("... and %1 more").arg(failures.size() - kShown);
        ADD_FAILURE() << "seed " << run.seed << ", " << run.operations << " operations, mix " << run.mix
                      << (skipped.isEmpty() ? std::string() : ", some left out") << "\n"
                      << convergence.trace().toStdString() << "\n\nbroken:\n  "
                      << failures.join(QStringLiteral("\n  ")).toStdString()
                      << "\n\nagain: LEDRA_CONVERGENCE_SEEDS=" << run.seed
                      << " LEDRA_CONVERGENCE_OPS=" << run.operations << " LEDRA_CONVERGENCE_MIX=" << run.mix
                      << (skipped.isEmpty() ? std::string()
                                            : " LEDRA_CONVERGENCE_SKIP="
                                                  + qEnvironmentVariable("LEDRA_CONVERGENCE_SKIP").toStdString())
                      << "\n";
    }
}

std::string caseName(const ::testing::TestParamInfo<ConvergenceCase> &info)
{
    std::string mix;
    for (const char *c = info.param.mix; *c; ++c)
        mix += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return "seed_" + std::to_string(info.param.seed) + "_ops_" + std::to_string(info.param.operations) + "_" + mix;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SyncConvergenceTest, ::testing::ValuesIn(convergenceCases()), caseName);
INSTANTIATE_TEST_SUITE_P(DISABLED_Unmended, SyncConvergenceTest, ::testing::ValuesIn(kUnmendedCases), caseName);

}  // namespace
