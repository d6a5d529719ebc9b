/*
 * Works out what an import of a backup would change and returns it as counts for a preview. The
 * local keys and times are loaded into memory first; then one walk over the archive hands each
 * record to the counter of its section. Rows counted as local only are what remains after the
 * walk, so the diffs are taken at its end. Category rules are merely collected during the walk and
 * merged afterwards, and settings and files are counted last.
 */
#include "core/backup/backup_analysis.h"

#include "core/backup/backup_import.h"
#include "core/backup/backup_records.h"
#include "core/db/app_migration.h"
#include "core/db/folder_tree.h"
#include "core/db/folders_table.h"
#include "core/db/settings_row.h"
#include "core/rules/work_categories.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/module_items_table.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"
#include "core/platform/json_text.h"
#include "core/sync/sync_documents.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The local rows' update times by id, and how the archive's records compare with them.
class TimedTable
{
public:
    // asNew: every record of the archive comes in as a new one (another account's archive).
    template<class Table>
    static TimedTable of(SqlConnection &c, bool asNew)
    {
        // A single pass keeps just id and time per row, so note can compare a record by a hash
        // lookup.
        TimedTable table;
        table.m_asNew = asNew;
        for (const auto &row : selectRows<Table>(c))
            table.m_local.insert(row.id(), row.updatedAt());
        return table;
    }

    // A record as the reader gave it (nothing when it is skipped), compared by its time.
    template<class Companion>
    void note(const std::optional<Companion> &row, const OrderedJson &record)
    {
        if (!row) {
            ++m_diff.skipped;
            return;
        }
        // The id is read only after the check above, as a skipped record has none to offer. With
        // m_asNew a matching local id is ignored, so the record counts as added.
        const auto local = m_local.constFind(row->id.value());
        if (m_asNew || local == m_local.cend())
            ++m_diff.added;
        else if (backupIsNewer(backupComparedTime(record), *local))
            ++m_diff.updated;
        else
            ++m_diff.unchanged;
    }

    // Each record of the archive met a local row at most once (repeats are skipped).
    TableDiff diff() const
    {
        TableDiff diff = m_diff;
        // Ten local rows with 3 updated and 2 unchanged leave 5 that only this device has. When
        // everything comes in as new, both are 0 and the whole table counts as local only.
        diff.localOnly = int(m_local.size()) - diff.updated - diff.unchanged;
        return diff;
    }

private:
    QHash<qint64, QDateTime> m_local;
    TableDiff m_diff;
    bool m_asNew = false;
};

// The local keys of a table whose records are added or left alone.
template<class Key>
class KeyedTable
{
public:
    explicit KeyedTable(QSet<Key> local, bool asNew = false) : m_local(std::move(local)), m_asNew(asNew) {}

    template<class Companion, class KeyOf>
    void note(const std::optional<Companion> &row, KeyOf keyOf)
    {
        // There is no time to compare here, so a record whose key is already present is unchanged
        // and the updated count stays 0.
        if (!row)
            ++m_diff.skipped;
        else if (!m_asNew && m_local.contains(keyOf(*row)))
            ++m_diff.unchanged;
        else
            ++m_diff.added;
    }

    TableDiff diff() const
    {
        TableDiff diff = m_diff;
        diff.localOnly = int(m_local.size()) - diff.unchanged;
        return diff;
    }

private:
    QSet<Key> m_local;
    TableDiff m_diff;
    bool m_asNew;
};

template<class Table>
QSet<qint64> localIds(SqlConnection &c)
{
    QSet<qint64> ids;
    for (const auto &row : selectRows<Table>(c))
        ids.insert(row.id());
    return ids;
}

}  // namespace

TableDiff ImportPreview::table(const QString &key) const
{
    for (const auto &[name, diff] : tables) {
        if (name == key)
            return diff;
    }
    // An unknown key gives empty counts rather than an error. Folders, category rules and the
    // roster have fields of their own and are not found here.
    return {};
}

// A guest and an account always differ, two guests never do. Two accounts differ only when both
// ids are known: 7 against 9 is a mismatch, 7 against 0 is not.
bool accountsMismatch(const BackupAccountInfo &current, const BackupAccountInfo &backup)
{
    if (current.guest != backup.guest)
        return true;
    return !current.guest && current.userId > 0 && backup.userId > 0 && current.userId != backup.userId;
}

ImportPreview analyzeBackup(SqlConnection &c, const BackupBundle &bundle, const BackupAccountInfo &current,
                            const QDateTime &now, int localRosterMembers)
{
    ImportPreview preview;
    preview.manifest = bundle.manifest;
    // Another account's records come in as new ones, its logs with them, its removals not.
    const bool asNew = backupOriginOf(current, bundle.manifest.account) == BackupOrigin::anotherAccount;
    TimedTable tasks = TimedTable::of<TasksTable>(c, asNew);
    TimedTable modules = TimedTable::of<ModuleItemsTable>(c, asNew);
    TimedTable attachments = TimedTable::of<AttachmentsTable>(c, asNew);
    QSet<QString> tagNames;
    for (const CabinetTag &tag : selectRows<CabinetTagsTable>(c))
        tagNames.insert(tag.name());
    // Tags are matched by name and without asNew, so even in another account's archive a tag whose
    // name exists here is unchanged.
    KeyedTable<QString> tags(std::move(tagNames));
    KeyedTable<qint64> logs(localIds<TaskLogsTable>(c), asNew);
    KeyedTable<qint64> tombstones(localIds<DeletedRecordsTable>(c));
    const auto idOf = [](const auto &row) { return row.id.value(); };
    QSet<QString> localFolders;
    for (const Folder &folder : selectRows<FoldersTable>(c))
        localFolders.insert(folder.id());
    QSet<QString> archiveFolders;
    TableDiff &folders = preview.folders;
    std::vector<OrderedJson> rules;
    RosterPreview &roster = preview.dutyRoster;
    roster.localMembers = localRosterMembers;
    // The archive's side, record by record, read as the import reads it.
    BackupRecordReader reader(now);
    forEachBackupRecord(bundle, [&](BackupSection section, const OrderedJson &record) {
        switch (section) {
        case BackupSection::tasks:
            return tasks.note(reader.task(record), record);
        case BackupSection::moduleItems:
            return modules.note(reader.moduleItem(record), record);
        case BackupSection::attachments:
            return attachments.note(reader.attachment(record), record);
        case BackupSection::cabinetTags:
            return tags.note(reader.cabinetTag(record),
                             [](const CabinetTagsCompanion &row) { return row.name.value(); });
        case BackupSection::taskLogs:
            return logs.note(reader.taskLog(record), idOf);
        case BackupSection::deletedRecords:
            // For another account's archive the reader is not asked at all; the empty value makes
            // note count each removal as skipped.
            return tombstones.note(asNew ? std::nullopt : reader.deletedRecord(record), idOf);
        case BackupSection::folders: {
            const std::optional<FoldersCompanion> row = backupFolderRow(record, now.toMSecsSinceEpoch());
            // Folders do not pass through the reader, so repeats are caught here: two records with
            // the same id, unknown to this device, give one added and one skipped.
            if (!row || archiveFolders.contains(row->id.value()))
                ++folders.skipped;
            else if (localFolders.contains(row->id.value()))
                ++folders.unchanged;
            else
                ++folders.added;
            // This must follow the test above, or every folder would be taken for its own repeat.
            if (row)
                archiveFolders.insert(row->id.value());
            return;
        }
        case BackupSection::categoryRules:
            // The merge needs the complete list and the categories in force, which are settled
            // after the walk.
            rules.push_back(record);
            return;
        case BackupSection::dutyRoster:
            // Only the first roster record is read, even if it turns out unreadable. Three records
            // give records 3 and at least 2 skipped.
            if (++roster.records > 1) {
                ++roster.skipped;
                return;
            }
            if (const BackupRoster read = readBackupRoster(record); read.roster) {
                roster.members = int(read.roster->config.members.size());
            } else {
                roster.problem = read.problem;
                ++roster.skipped;
            }
            return;
        }
    });
    preview.tables = {
        {QStringLiteral("tasks"), tasks.diff()},
        {QStringLiteral("moduleItems"), modules.diff()},
        {QStringLiteral("attachments"), attachments.diff()},
        {QStringLiteral("cabinetTags"), tags.diff()},
        {QStringLiteral("taskLogs"), logs.diff()},
        {QStringLiteral("deletedRecords"), tombstones.diff()},
    };
    // The cabinet's root is no folder of the clerk's: it is not counted as one of this device.
    const QString root = QString::fromLatin1(kCabinetRootId);
    // With 5 local folders including the root, and 2 unchanged that are not the root, 5 - 2 - 1 =
    // 2 are local only. If the archive holds the root too, it is already among the unchanged, and
    // taking it off again would count one too few.
    folders.localOnly = int(localFolders.size()) - folders.unchanged
                        - (localFolders.contains(root) && !archiveFolders.contains(root) ? 1 : 0);
    const QHash<QString, QString> local = userKv(c);
    // The rules as a merge meets them: against the categories the archive's settings offer,
    // or this device's when the archive carries none.
    const QString categoriesKey = QString::fromLatin1(kWorkCategoriesSettingKey);
    // Starts from this device's row and lets the archive's replace it, so the row must be settled
    // before the merge below.
    std::optional<QString> categoriesRow = readSettingValue(c, categoriesKey);
    for (const auto &[key, value] : bundle.kv) {
        if (key == categoriesKey)
            categoriesRow = value;
    }
    // Times 1000 turns the milliseconds into microseconds. The fixed clock ties the decoding to
    // the same moment as the rest of the preview.
    const FixedClock clock(now.toMSecsSinceEpoch() * 1000);
    const QList<CategoryRule> localRules = decodeCategoryRules(
        readSettingValue(c, QString::fromLatin1(kCategoryRulesSettingKey)).value_or(QString()), clock);
    // The collected rules are moved into the merge and must not be read afterwards.
    const BackupRulesMerge merged = mergeBackupRules(std::move(rules), localRules, categoriesOfRow(categoriesRow), now);
    // Rules are added or already known, never updated, hence the 0. With 4 local rules and 3
    // known, 1 is local only; the bound keeps that count from going negative.
    preview.categoryRules = {merged.added, 0, merged.known, std::max(0, int(localRules.size()) - merged.known),
                             merged.invalid};
    preview.skippedSections = bundle.misshapenSections;
    // This total covers every setting in the archive, while kvChanged looks only at synchronised
    // ones, so their difference is not the number of unchanged documents.
    preview.kvTotal = int(bundle.kv.size());
    for (const auto &[key, value] : bundle.kv) {
        // Only synchronised documents are ever written (as the import does).
        if (!key.startsWith(kSyncKvPrefix))
            continue;
        const auto found = local.constFind(key);
        // Adds 1 for a key this device lacks or holds with another text, else 0.
        preview.kvChanged += found == local.cend() || *found != value;
    }
    // Only entries named by an attachment id are attachment files the import restores.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+$"));
    for (const BackupFileEntry &file : bundle.files) {
        // "42" is counted, "42.jpg" is not; both the count and the byte total leave such entries
        // out.
        if (!decimal.match(file.key).hasMatch())
            continue;
        ++preview.fileCount;
        preview.fileBytes += file.size;
    }
    // Worked out apart from asNew, this flag changes none of the counts above.
    preview.accountMismatch = accountsMismatch(current, bundle.manifest.account);
    // A newer schema is only reported; the counts are still filled in.
    preview.schemaNewer = bundle.manifest.schemaVersion > kAppSchemaVersion;
    return preview;
}
