#include "core/backup/backup_analysis.h"

#include "core/backup/backup_import.h"
#include "core/db/app_migration.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/module_items_table.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"
#include "core/models/json_fields.h"
#include "core/platform/json_text.h"
#include "core/utils/iso_time.h"

#include <QRegularExpression>

namespace {

template<class Table>
RecordTimes localTimes(SqlConnection &c)
{
    RecordTimes times;
    for (const auto &row : selectRows<Table>(c))
        times.insert(row.id(), row.updatedAt().toMSecsSinceEpoch() * 1000);
    return times;
}

template<class Table>
QSet<QString> localIdTexts(SqlConnection &c)
{
    QSet<QString> ids;
    for (const auto &row : selectRows<Table>(c))
        ids.insert(QString::number(row.id()));
    return ids;
}

void noteKey(QSet<QString> &keys, const OrderedJson &record, const char *key, bool numeric)
{
    const OrderedJson *value = JsonText::member(record, key);
    if (value == nullptr)
        return;
    if (numeric && value->is_number()) {
        if (const auto id = JsonFields::truncatedInteger(*value))
            keys.insert(QString::number(*id));
    } else if (!numeric && value->is_string()) {
        keys.insert(JsonText::textForm(*value));
    }
}

}  // namespace

TableDiff ImportPreview::table(const QString &key) const
{
    for (const auto &[name, diff] : tables) {
        if (name == key)
            return diff;
    }
    return {};
}

void noteTime(RecordTimes &times, const OrderedJson &record)
{
    const OrderedJson *id = JsonText::member(record, "id");
    if (id == nullptr || !id->is_number())
        return;
    const auto value = JsonFields::truncatedInteger(*id);
    if (!value)
        return;
    const std::optional<IsoTime> at = parseIsoTime(JsonText::textFormOf(record, "updatedAt"));
    times.insert(*value, at ? at->toEpochMicros() : 0);
}

TableDiff diffByUpdatedAt(const RecordTimes &local, const RecordTimes &backup)
{
    TableDiff diff;
    for (auto it = backup.cbegin(); it != backup.cend(); ++it) {
        const auto found = local.constFind(it.key());
        if (found == local.cend())
            ++diff.added;
        else if (*found < it.value())
            ++diff.updated;
        else
            ++diff.unchanged;
    }
    for (auto it = local.cbegin(); it != local.cend(); ++it)
        diff.localOnly += !backup.contains(it.key());
    return diff;
}

TableDiff diffByKeys(const QSet<QString> &local, const QSet<QString> &backup)
{
    TableDiff diff;
    for (const QString &key : backup) {
        if (local.contains(key))
            ++diff.unchanged;
        else
            ++diff.added;
    }
    for (const QString &key : local)
        diff.localOnly += !backup.contains(key);
    return diff;
}

bool accountsMismatch(const BackupAccountInfo &current, const BackupAccountInfo &backup)
{
    if (current.guest != backup.guest)
        return true;
    return !current.guest && current.userId > 0 && backup.userId > 0 && current.userId != backup.userId;
}

ImportPreview analyzeBackup(SqlConnection &c, const BackupBundle &bundle, const BackupAccountInfo &current)
{
    ImportPreview preview;
    preview.manifest = bundle.manifest;
    // The archive's side, record by record: ids and update times, tag names, log and
    // tombstone ids.
    RecordTimes tasks, modules, attachments;
    QSet<QString> tags, logs, tombstones;
    forEachBackupRecord(bundle, [&](BackupSection section, const OrderedJson &record) {
        switch (section) {
        case BackupSection::tasks: return noteTime(tasks, record);
        case BackupSection::moduleItems: return noteTime(modules, record);
        case BackupSection::attachments: return noteTime(attachments, record);
        case BackupSection::cabinetTags: return noteKey(tags, record, "name", false);
        case BackupSection::taskLogs: return noteKey(logs, record, "id", true);
        case BackupSection::deletedRecords: return noteKey(tombstones, record, "id", true);
        // Folders and rules only ever add to what is here; the preview does not list them.
        case BackupSection::folders:
        case BackupSection::categoryRules: return;
        }
    });
    QSet<QString> tagNames;
    for (const CabinetTag &tag : selectRows<CabinetTagsTable>(c))
        tagNames.insert(tag.name());
    preview.tables = {
        {QStringLiteral("tasks"), diffByUpdatedAt(localTimes<TasksTable>(c), tasks)},
        {QStringLiteral("moduleItems"), diffByUpdatedAt(localTimes<ModuleItemsTable>(c), modules)},
        {QStringLiteral("attachments"), diffByUpdatedAt(localTimes<AttachmentsTable>(c), attachments)},
        {QStringLiteral("cabinetTags"), diffByKeys(tagNames, tags)},
        {QStringLiteral("taskLogs"), diffByKeys(localIdTexts<TaskLogsTable>(c), logs)},
        {QStringLiteral("deletedRecords"), diffByKeys(localIdTexts<DeletedRecordsTable>(c), tombstones)},
    };
    const QHash<QString, QString> local = userKv(c);
    preview.kvTotal = int(bundle.kv.size());
    for (const auto &[key, value] : bundle.kv) {
        const auto found = local.constFind(key);
        preview.kvChanged += found == local.cend() || *found != value;
    }
    // Only entries named by an attachment id are attachment files the import restores.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+$"));
    for (const BackupFileEntry &file : bundle.files) {
        if (!decimal.match(file.key).hasMatch())
            continue;
        ++preview.fileCount;
        preview.fileBytes += file.size;
    }
    preview.accountMismatch = accountsMismatch(current, bundle.manifest.account);
    preview.schemaNewer = bundle.manifest.schemaVersion > kAppSchemaVersion;
    return preview;
}
