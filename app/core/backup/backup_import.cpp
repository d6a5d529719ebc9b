#include "core/backup/backup_import.h"

#include "core/backup/backup_records.h"
#include "core/categories/classification_rules.h"
#include "core/db/app_settings_table.h"
#include "core/db/folder_tree.h"
#include "core/db/folders_table.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/module_items_table.h"
#include "core/db/table_schema.h"
#include "core/db/task_dao.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"
#include "core/db/settings_row.h"
#include "core/db/shared_records.h"
#include "core/stages/task_stages.h"
#include "core/models/sync_keys.h"
#include "core/sync/known_removals.h"
#include "core/sync/sync_documents.h"

#include "core/platform/json_text.h"
#include "core/rules/work_categories.h"

#include <QSet>

#include <algorithm>

namespace {

template<class Table>
QSet<qint64> idsOf(SqlConnection &c)
{
    QSet<qint64> ids;
    for (const auto &row : selectRows<Table>(c))
        ids.insert(row.id());
    return ids;
}

QSet<QString> tagNames(SqlConnection &c)
{
    QSet<QString> names;
    for (const CabinetTag &tag : selectRows<CabinetTagsTable>(c))
        names.insert(tag.name());
    return names;
}

// The local keys read before any write.
struct LocalKeys
{
    QSet<qint64> tasks, modules, attachments, logs, tombstones;
    QSet<QString> tags;
};

QSet<QString> folderIds(SqlConnection &c)
{
    QSet<QString> ids;
    for (const Folder &folder : selectRows<FoldersTable>(c))
        ids.insert(folder.id());
    return ids;
}

LocalKeys readLocalKeys(SqlConnection &c)
{
    return {idsOf<TasksTable>(c),    idsOf<ModuleItemsTable>(c),    idsOf<AttachmentsTable>(c),
            idsOf<TaskLogsTable>(c), idsOf<DeletedRecordsTable>(c), tagNames(c)};
}

class Importer
{
public:
    Importer(SqlConnection &c, const BackupBundle &bundle, ImportStrategy strategy, const RestoredPaths &restored,
             const QDateTime &now, BackupOrigin origin, bool ownArchive)
        : c(c), bundle(bundle), strategy(strategy), restored(restored), now(now),
          asNewRecords(origin == BackupOrigin::anotherAccount), ownArchive(ownArchive)
    {
        result.strategy = strategy;
        for (const char *key : {"tasks", "moduleItems", "attachments", "taskLogs", "deletedRecords", "cabinetTags"})
            result.tables[QString::fromLatin1(key)] = {};
    }

    ImportResult run()
    {
        noteHeldTimes();
        if (strategy == ImportStrategy::overwrite) {
            // The versions the rows hold now may be known elsewhere: an edit after the import
            // rises past them, whatever time the archive's copy brings.
            for (const TableSchema *table :
                 {&TasksTable::schema(), &AttachmentsTable::schema(), &ModuleItemsTable::schema()})
                SharedRecords::noteHeld(c, table->name);
            // A removal not yet sent is this device's latest write of that record: the archive,
            // made before it, must not undo it through the next pull.
            pendingRemovals = selectRows<DeletedRecordsTable>(c);
            for (const TableSchema *table :
                 {&TasksTable::schema(), &TaskLogsTable::schema(), &AttachmentsTable::schema(),
                  &CabinetTagsTable::schema(), &ModuleItemsTable::schema(), &DeletedRecordsTable::schema()})
                c.remove(*table);
            // The device's sync bookkeeping is the device's, not data: it stays, so that the
            // next pass still knows what it has sent and what the service removed.
            c.remove(AppSettingsTable::schema(),
                     QStringLiteral("NOT ((key LIKE 'sync\\_%' ESCAPE '\\' AND key NOT LIKE 'sync\\_kv\\_%' ESCAPE "
                                    "'\\') OR key = ?)"),
                     {QString::fromLatin1(SharedRecords::kTagSettingKey)});
        } else {
            local = readLocalKeys(c);
        }
        // Folders are never deleted, whatever the strategy.
        localFolders = folderIds(c);
        forEachBackupRecord(bundle,
                            [this](BackupSection section, const OrderedJson &record) { take(section, record); });
        if (strategy != ImportStrategy::skipNew)
            settings();
        attachAddedFolders();
        categoryRules();
        keepPendingRemovals();
        dropTombstonesOfKeptRecords();
        outliveWhatWasHeld();
        // What the archive brings back is restored now, also where the device held it already:
        // a removal made before this moment that the device has not seen yet does not take it.
        if (!asNewRecords)
            noteRestores();
        result.skippedSections = bundle.misshapenSections;
        return result;
    }

private:
    // One record of the archive, as the document hands it over.
    void take(BackupSection section, const OrderedJson &record)
    {
        switch (section) {
        case BackupSection::tasks:
            return this->record(
                "tasks", renumbered(reader.task(record)), record,
                [](SqlConnection &sql, const TasksCompanion &row, qint64 id, const QDateTime &at) {
                    return TaskDao::upsertTaskFromSync(sql, row, id, at);
                },
                local.tasks);
        case BackupSection::moduleItems:
            return this->record(
                "moduleItems", renumbered(reader.moduleItem(record)), record,
                [](SqlConnection &sql, const ModuleItemsCompanion &row, qint64 id, const QDateTime &at) {
                    return TaskDao::upsertModuleItemFromSync(sql, row, id, at);
                },
                local.modules);
        case BackupSection::attachments:
            return this->record(
                "attachments", renumbered(withRestoredPath(reader.attachment(record))), record,
                [](SqlConnection &sql, const AttachmentsCompanion &row, qint64 id, const QDateTime &at) {
                    return TaskDao::upsertAttachmentFromSync(sql, row, id, at);
                },
                local.attachments);
        case BackupSection::taskLogs:
            return plain(
                "taskLogs", renumbered(reader.taskLog(record)),
                [](const TaskLogsCompanion &row) { return row.id.optional().value_or(0); }, local.logs);
        case BackupSection::deletedRecords:
            // Another account's removals are that account's: none of them takes a record here.
            return plain(
                "deletedRecords", asNewRecords ? std::nullopt : reader.deletedRecord(record),
                [](const DeletedRecordsCompanion &row) { return row.id.value(); }, local.tombstones);
        case BackupSection::cabinetTags:
            return plain(
                "cabinetTags", reader.cabinetTag(record),
                [](const CabinetTagsCompanion &row) { return row.name.value(); }, local.tags);
        case BackupSection::folders:
            return folder(record);
        case BackupSection::dutyRoster:
            return dutyRoster(record);
        case BackupSection::categoryRules:
            // Rules are kept until the end of the document; a list a person could keep up
            // is far shorter than this, and each rule is a few words.
            if (ruleRecords.size() < kMostRules && record.dump().size() <= kLongestRule)
                ruleRecords.push_back(record);
            else
                ++result.categoryRules.skipped;
            return;
        }
    }

    // The archive's roster: its first record, held to the roster page's rules (a later
    // record is skipped and counted, as is a first one that fails them). It takes the place of
    // the local roster (or not) after the commit, where the roster lives.
    void dutyRoster(const OrderedJson &record)
    {
        if (result.dutyRoster != DutyRosterRestore::none) {
            ++result.dutyRosterSkipped;
            return;
        }
        BackupRoster read = readBackupRoster(record);
        if (!read.roster) {
            result.dutyRoster = DutyRosterRestore::unreadable;
            result.dutyRosterError = read.problem;
            ++result.dutyRosterSkipped;
            return;
        }
        result.dutyRosterMembers = int(read.roster->config.members.size());
        result.dutyRosterData = std::move(read.roster);
        result.dutyRoster = DutyRosterRestore::restored;
    }

    // A folder is added only when no folder of its id is here (the local one, or one added
    // before from the same archive, stays as it is).
    void folder(const OrderedJson &record)
    {
        const std::optional<FoldersCompanion> row = backupFolderRow(record, now.toMSecsSinceEpoch());
        if (!row || addedFolders.size() >= kMostFoldersAdded || localFolders.contains(row->id.value())) {
            ++result.folders.skipped;
            return;
        }
        insertRow(c, *row, SqlConnection::OnConflict::Ignore);
        localFolders.insert(row->id.value());
        addedFolders << row->id.value();
        ++result.folders.added;
    }

    // An added folder whose parent is in neither the archive nor here, or that lies on a loop
    // of parents, goes under the root, so it, the folders below it and their files can be
    // seen. Each folder is walked over once, however deep the tree.
    void attachAddedFolders()
    {
        if (addedFolders.isEmpty())
            return;
        const QString root = QString::fromLatin1(kCabinetRootId);
        const QHash<QString, Folder> byId = indexFoldersById(selectRows<FoldersTable>(c));
        const QSet<QString> added(addedFolders.cbegin(), addedFolders.cend());
        const auto parentOf = [&byId](const QString &id) {
            const auto found = byId.constFind(id);
            return found == byId.cend() ? std::optional<QString>() : found->parentId();
        };
        enum class Walk { onPath, done };
        QHash<QString, Walk> walked;
        QStringList toRoot;
        for (const QString &start : std::as_const(addedFolders)) {
            if (start == root)
                continue;
            if (const std::optional<QString> parent = parentOf(start);
                parent && *parent != root && !byId.contains(*parent))
                toRoot << start;
            QStringList path;
            std::optional<QString> at = start;
            while (at && *at != root && byId.contains(*at) && !walked.contains(*at)) {
                walked.insert(*at, Walk::onPath);
                path << *at;
                at = parentOf(*at);
            }
            // Back on the path of this walk: the path from there on is a loop.
            const auto stop = at ? walked.constFind(*at) : walked.cend();
            if (stop != walked.cend() && *stop == Walk::onPath) {
                for (qsizetype i = path.indexOf(*at); i >= 0 && i < path.size(); ++i) {
                    if (added.contains(path[i]))
                        toRoot << path[i];
                }
            }
            for (const QString &id : std::as_const(path))
                walked.insert(id, Walk::done);
        }
        for (const QString &id : std::as_const(toRoot))
            updateRows(c, FoldersCompanion{.parentId = root}, QStringLiteral("id = ?"), {id});
    }

    void categoryRules()
    {
        if (ruleRecords.empty())
            return;
        const int offered = int(ruleRecords.size());
        const QString key = QString::fromLatin1(kCategoryRulesSettingKey);
        const FixedClock clock(now.toMSecsSinceEpoch() * 1000);
        QList<CategoryRule> mine = decodeCategoryRules(readSettingValue(c, key).value_or(QString()), clock);
        TableChange &change = result.categoryRules;
        if (strategy == ImportStrategy::skipNew && !mine.isEmpty()) {
            // Those that do not read count as skipped all the same.
            change.skipped += offered;
            ruleRecords.clear();
            return;
        }
        // Held to the rule sheet's checks, against the categories offered once the archive's
        // settings are in.
        const QStringList categories =
            categoriesOfRow(readSettingValue(c, QString::fromLatin1(kWorkCategoriesSettingKey)));
        BackupRulesMerge merge = mergeBackupRules(std::move(ruleRecords), std::move(mine), categories, now);
        ruleRecords.clear();
        change.added += merge.added;
        change.skipped += merge.known + merge.invalid;
        if (merge.added > 0)
            writeSettingValue(c, key, encodeCategoryRules(merge.rules));
    }

    // The removals this device had not sent before an overwrite go back in, under new row ids
    // (the archive's rows may hold theirs), unless the archive has the same removal.
    void keepPendingRemovals()
    {
        if (pendingRemovals.empty())
            return;
        QSet<QPair<QString, qint64>> present;
        for (const DeletedRecord &tombstone : selectRows<DeletedRecordsTable>(c))
            present.insert({tombstone.kind(), tombstone.remoteId()});
        for (const DeletedRecord &tombstone : std::as_const(pendingRemovals)) {
            if (!present.contains({tombstone.kind(), tombstone.remoteId()}))
                insertRow(
                    c, DeletedRecordsCompanion::insert(tombstone.kind(), tombstone.remoteId(), tombstone.deletedAt()));
        }
    }

    // A record the import leaves in place is not deleted: a pending tombstone that names it
    // (this device's own, or one the archive brought) would take it out of the documents the
    // next push sends and, through the shared deletion log, off every device, this one
    // included. The tombstone goes; one the archive brought counts as skipped.
    void dropTombstonesOfKeptRecords()
    {
        TableChange &change = result.tables[QStringLiteral("deletedRecords")];
        for (const DeletedRecord &tombstone : selectRows<DeletedRecordsTable>(c)) {
            if (!TaskDao::holdsRecordOfKind(c, tombstone.kind(), tombstone.remoteId()))
                continue;
            if (removesKeptRecord(tombstone))
                continue;
            c.remove(DeletedRecordsTable::schema(), QStringLiteral("id = ?"), {tombstone.id()});
            if (!local.tombstones.contains(tombstone.id())) {
                --change.added;
                ++change.skipped;
            }
        }
    }

    // The account's own removal that the archive kept unsent takes the record it names when
    // that was written no later (a copy pulled again since), as this device's own change, so
    // that it is pushed with its tombstone.
    bool removesKeptRecord(const DeletedRecord &tombstone)
    {
        if (!ownArchive || strategy != ImportStrategy::merge || local.tombstones.contains(tombstone.id())
            || restoredRecords.contains({tombstone.kind(), tombstone.remoteId()}))
            return false;
        return TaskDao::applyDeletedTombstone(c, tombstone.kind(), tombstone.remoteId(), tombstone.deletedAt(),
                                              &result.removedFiles, true);
    }

    static QString tableOfKind(const QString &kind)
    {
        if (kind == QLatin1String("task"))
            return TasksTable::schema().name;
        if (kind == QLatin1String("attachment"))
            return AttachmentsTable::schema().name;
        return ModuleItemsTable::schema().name;
    }

    // Before any write: the times of the versions this device holds or held of each record, and
    // of the removals of its own not yet sent.
    void noteHeldTimes()
    {
        for (const TableSchema *table :
             {&TasksTable::schema(), &AttachmentsTable::schema(), &ModuleItemsTable::schema()}) {
            heldTimes.insert(table->name, SharedRecords::latestHeld(c, table->name));
            QHash<qint64, qint64> &rows = rowTimes[table->name];
            for (const SqlRow &row :
                 c.select(QStringLiteral("SELECT id, updated_at FROM %1").arg(quoteIdentifier(table->name))))
                rows.insert(row.integer(QStringLiteral("id")), row.integer(QStringLiteral("updated_at")));
        }
        for (const DeletedRecord &tombstone : selectRows<DeletedRecordsTable>(c)) {
            qint64 &at = unsentRemovals[{tombstone.kind(), tombstone.remoteId()}];
            at = std::max(at, toUnixSeconds(tombstone.deletedAt()));
        }
    }

    // A record the import brings back after a removal (one known to have reached the service,
    // or this device's own not yet sent) is the latest write of it here: it takes a time past
    // every version of it this device holds, held or sent (another device may hold it, and one
    // copy with an older time or the same would lose to it or be taken for it), and past that
    // removal (the next pull would remove it again, on every device). The archive's time stays
    // when it is later, or when it is the very version the row held. It still gives way to an
    // edit made elsewhere afterwards. Any other record the import writes is a copy of the
    // archive's version and keeps its time.
    void outliveWhatWasHeld()
    {
        if (restoredRecords.isEmpty())
            return;
        const QHash<QPair<QString, qint64>, qint64> removals = KnownRemovals::timesIn(c);
        for (const auto &[kind, id] : std::as_const(restoredRecords)) {
            const QString table = tableOfKind(kind);
            const std::optional<SqlRow> row =
                c.selectOne(QStringLiteral("SELECT updated_at FROM %1 WHERE id = ?").arg(quoteIdentifier(table)), {id});
            if (!row)
                continue;
            const qint64 written = row->integer(QStringLiteral("updated_at"));
            const auto removal = removals.constFind({kind, id});
            const qint64 unsent = unsentRemovals.value({kind, id}, 0);
            // A record the device holds and the archive holds an older version of is a copy of
            // that version: it keeps its time, and a newer version elsewhere still wins. So is
            // one whose version held was written after every removal of it the device knows.
            if (removal == removals.cend() && unsent == 0)
                continue;
            const QHash<qint64, qint64> &rows = rowTimes[table];
            const auto held = rows.constFind(id);
            if (held != rows.cend() && *held * 1000 > (removal != removals.cend() ? *removal : 0) && *held > unsent)
                continue;
            qint64 floor = std::max(heldTimes.value(table).value(id, 0), unsent);
            if (removal != removals.cend())
                floor = std::max(floor, *removal / 1000);
            const bool sameVersion = held != rows.cend() && *held == written && floor == written;
            if (written > floor || sameVersion)
                continue;
            c.execute(QStringLiteral("UPDATE %1 SET updated_at = ? WHERE id = ?").arg(quoteIdentifier(table)),
                      {floor + 1, id});
        }
    }

    // Every task, module record and attachment of the archive the device holds now, with the
    // time of the latest version of it the device held before: the row's, or one it held and
    // gave way since (an earlier import's older copy took its place). A removal such a version
    // had outlived already is no ground for the restore to outlive.
    void noteRestores()
    {
        QList<RestoredRecords::Restore> restores;
        for (const auto &[kind, id] : restoredRecords + keptRecords)
            restores.append({kind, id, heldTimes.value(tableOfKind(kind)).value(id, 0)});
        RestoredRecords::noteIn(c, restores, now.toMSecsSinceEpoch());
    }

    // Another account's records come in as new records of this device (ids by its rule), never
    // over this account's records of the same ids; what links to them follows. A link to a
    // record the archive does not hold goes: here that id is another record.
    std::optional<TasksCompanion> renumbered(std::optional<TasksCompanion> row)
    {
        if (row && asNewRecords)
            row->id = newTaskIds[row->id.value()] = SharedRecords::newIdIn(c, TasksTable::schema());
        return row;
    }

    std::optional<ModuleItemsCompanion> renumbered(std::optional<ModuleItemsCompanion> row)
    {
        if (row && asNewRecords)
            row->id = newModuleIds[row->id.value()] = SharedRecords::newIdIn(c, ModuleItemsTable::schema());
        return row;
    }

    std::optional<AttachmentsCompanion> renumbered(std::optional<AttachmentsCompanion> row)
    {
        if (!row || !asNewRecords)
            return row;
        const qint64 archived = row->id.value();
        row->id = newAttachmentIds[archived] = SharedRecords::newIdIn(c, AttachmentsTable::schema());
        const auto link = [](const QHash<qint64, qint64> &ids, const std::optional<qint64> &id) {
            return id && ids.contains(*id) ? std::optional<qint64>(ids.value(*id)) : std::nullopt;
        };
        row->taskId = link(newTaskIds, row->taskId.optional());
        row->moduleItemId = link(newModuleIds, row->moduleItemId.optional());
        return row;
    }

    std::optional<TaskLogsCompanion> renumbered(std::optional<TaskLogsCompanion> row)
    {
        if (!row || !asNewRecords)
            return row;
        const auto task = newTaskIds.constFind(row->taskId.value());
        if (task == newTaskIds.cend())
            return std::nullopt;
        row->taskId = *task;
        // A new row of this device.
        row->id = ColumnValue<qint64>::absent();
        return row;
    }

    // The archive's stages follow its tasks and attachments to their new ids.
    QString renumberedStages(const QString &text) const
    {
        const std::optional<TaskStagesMap> stages = tryDecodeTaskStagesKv(text);
        if (!stages)
            return text;
        TaskStagesMap moved;
        for (const auto &[taskId, record] : *stages) {
            const auto task = newTaskIds.constFind(taskId.toLongLong());
            if (task == newTaskIds.cend())
                continue;
            StageTextMap places;
            for (const auto &[attachmentId, stageId] : record.att()) {
                const auto attachment = newAttachmentIds.constFind(attachmentId.toLongLong());
                if (attachment != newAttachmentIds.cend())
                    places.set(QString::number(*attachment), stageId);
            }
            moved.set(QString::number(*task), record.copyWith({.att = places}));
        }
        return encodeTaskStagesKv(moved);
    }

    // An attachment row takes the path of its restored file.
    std::optional<AttachmentsCompanion> withRestoredPath(std::optional<AttachmentsCompanion> row)
    {
        if (row) {
            const QHash<qint64, QString> &paths = restored();
            if (const auto path = paths.constFind(row->id.value()); path != paths.cend())
                row->path = *path;
        }
        return row;
    }

    // Tasks, module records and attachments: merge by update time (the record's own, as the
    // preview compares it), overwrite, or add new. row is nothing for a skipped record.
    template<class Companion, class Upsert>
    void record(const char *key, const std::optional<Companion> &row, const OrderedJson &record, Upsert upsert,
                const QSet<qint64> &localIds)
    {
        TableChange &change = result.tables[QString::fromLatin1(key)];
        if (!row) {
            ++change.skipped;
            return;
        }
        const qint64 id = row->id.value();
        bool written = false;
        switch (strategy) {
        case ImportStrategy::merge:
            written = upsert(c, *row, id, backupComparedTime(record));
            if (!written) {
                ++change.skipped;
                if (localIds.contains(id))
                    keptRecords.append({tombstoneKindOf(*row), id});
            } else if (localIds.contains(id)) {
                ++change.updated;
            } else {
                ++change.added;
            }
            break;
        case ImportStrategy::overwrite:
            insertRow(c, *row, SqlConnection::OnConflict::Replace);
            written = true;
            ++change.added;
            break;
        case ImportStrategy::skipNew:
            if (localIds.contains(id)) {
                ++change.skipped;
                keptRecords.append({tombstoneKindOf(*row), id});
            } else {
                insertRow(c, *row, SqlConnection::OnConflict::Ignore);
                written = true;
                ++change.added;
            }
            break;
        }
        if (written)
            restoredRecords.append({tombstoneKindOf(*row), id});
    }

    static QString tombstoneKindOf(const TasksCompanion &) { return QStringLiteral("task"); }
    static QString tombstoneKindOf(const AttachmentsCompanion &) { return QStringLiteral("attachment"); }
    static QString tombstoneKindOf(const ModuleItemsCompanion &row) { return nameOf(row.module.value()); }

    // Task logs, tombstones and cabinet tags: added when their key is not here (every one in
    // an overwrite). row is nothing for a skipped record.
    template<class Companion, class KeyOf, class Key>
    void plain(const char *key, const std::optional<Companion> &row, KeyOf keyOf, const QSet<Key> &localKeys)
    {
        TableChange &change = result.tables[QString::fromLatin1(key)];
        if (!row) {
            ++change.skipped;
            return;
        }
        if (strategy == ImportStrategy::overwrite) {
            insertRow(c, *row, SqlConnection::OnConflict::Replace);
            ++change.added;
        } else if (localKeys.contains(keyOf(*row))) {
            ++change.skipped;
        } else {
            insertRow(c, *row, SqlConnection::OnConflict::Ignore);
            ++change.added;
        }
    }

    void settings()
    {
        const QHash<QString, QString> existing =
            strategy == ImportStrategy::merge ? userKv(c) : QHash<QString, QString>();
        for (const auto &[key, value] : bundle.kv) {
            if (!key.startsWith(kSyncKvPrefix)) {
                ++result.kvSkipped;
                continue;
            }
            if (strategy == ImportStrategy::merge) {
                const auto local = existing.constFind(key);
                if (local != existing.cend() && *local == value)
                    continue;
            }
            writeSettingValue(
                c, key, asNewRecords && key == QLatin1String(kTaskStagesSettingKey) ? renumberedStages(value) : value);
            ++result.kvWritten;
            result.kvKeys << key;
        }
    }

    // The ids of added folders are kept until the end of the document, so how many an archive
    // may add is bounded.
    static constexpr qsizetype kMostFoldersAdded = 100'000;
    static constexpr std::size_t kMostRules = 10'000;
    static constexpr std::size_t kLongestRule = 4096;

    SqlConnection &c;
    const BackupBundle &bundle;
    ImportStrategy strategy;
    const RestoredPaths &restored;
    QDateTime now;
    // The archive names another account (BackupOrigin::anotherAccount), and the ids its
    // records were given here.
    bool asNewRecords;
    QHash<qint64, qint64> newTaskIds, newModuleIds, newAttachmentIds;
    bool ownArchive;
    BackupRecordReader reader{now};
    LocalKeys local;
    QSet<QString> localFolders;
    QStringList addedFolders;
    // The tombstone kind and id of every task, module record and attachment this import wrote.
    QList<QPair<QString, qint64>> restoredRecords;
    // Those of the archive's tasks, module records and attachments the device held and kept as
    // they were (a merge's newer or equal copy, skipNew's).
    QList<QPair<QString, qint64>> keptRecords;
    // The removals not yet sent when an overwrite began.
    std::vector<DeletedRecord> pendingRemovals;
    // Before any write: by table, id to the latest time of a version held (SharedRecords::
    // latestHeld) and to the row's own time; (kind, id) to the time of a removal not yet sent.
    QHash<QString, QHash<qint64, qint64>> heldTimes;
    QHash<QString, QHash<qint64, qint64>> rowTimes;
    QHash<QPair<QString, qint64>, qint64> unsentRemovals;
    std::vector<OrderedJson> ruleRecords;
    ImportResult result;
};

}  // namespace

QString labelOf(ImportStrategy strategy)
{
    switch (strategy) {
    case ImportStrategy::merge:
        return QStringLiteral("合并（新者胜）");
    case ImportStrategy::overwrite:
        return QStringLiteral("覆盖（以备份为准）");
    case ImportStrategy::skipNew:
        return QStringLiteral("仅新增（不动已有）");
    }
    return {};
}

BackupOrigin backupOriginOf(const BackupAccountInfo &current, const BackupAccountInfo &archive)
{
    const bool accounts = !current.guest && !archive.guest && current.userId > 0 && archive.userId > 0;
    return accounts && current.userId != archive.userId ? BackupOrigin::anotherAccount : BackupOrigin::sameAccount;
}

TableChange ImportResult::table(const QString &key) const
{
    const auto found = tables.find(key);
    return found == tables.end() ? TableChange() : found->second;
}

QHash<QString, QString> userKv(SqlConnection &connection)
{
    QHash<QString, QString> kv;
    for (const AppSetting &setting : selectRows<AppSettingsTable>(connection)) {
        if (setting.key().startsWith(kSyncKvPrefix))
            kv.insert(setting.key(), setting.value());
    }
    return kv;
}

ImportResult applyBackupStrategy(SqlConnection &connection, const BackupBundle &bundle, ImportStrategy strategy,
                                 const QHash<qint64, QString> &restored, const QDateTime &now, bool ownArchive)
{
    return applyBackupStrategy(connection, bundle, strategy,
                               RestoredPaths([&restored]() -> const QHash<qint64, QString> & { return restored; }), now,
                               BackupOrigin::sameAccount, ownArchive);
}

ImportResult applyBackupStrategy(SqlConnection &connection, const BackupBundle &bundle, ImportStrategy strategy,
                                 const RestoredPaths &restored, const QDateTime &now, BackupOrigin origin,
                                 bool ownArchive)
{
    ImportResult result;
    connection.transaction(
        [&] { result = Importer(connection, bundle, strategy, restored, now, origin, ownArchive).run(); });
    return result;
}
