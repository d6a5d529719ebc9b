#include "core/backup/backup_format.h"

#include "core/db/app_settings_table.h"
#include "core/categories/classification_rules.h"
#include "core/db/attachments_table.h"
#include "core/db/folder_tree.h"
#include "core/db/folders_table.h"
#include "core/db/settings_row.h"
#include "core/db/module_items_table.h"
#include "core/db/tasks_table.h"
#include "core/models/json_fields.h"
#include "core/platform/json_text.h"
#include "core/sync/sync_documents.h"
#include "core/sync/sync_record_codec.h"
#include "core/update/installer_space.h"
#include "core/utils/iso_time.h"

#include <algorithm>

using JsonFields::member;

namespace {

// A number truncated; fallback when absent or null; the data failure for any other value.
qint64 numberOr(const OrderedJson *value, qint64 fallback)
{
    if (value == nullptr || value->is_null())
        return fallback;
    if (const auto number = JsonFields::truncatedInteger(*value))
        return *number;
    throw BackupFormatException(BackupMessages::damagedData());
}

// Appends a value's compact text, as JsonText::dump writes it.
void appendValue(std::string &out, const OrderedJson &value)
{
    out += value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// Appends "key": before a member's value; first tells whether a comma goes before it.
void appendKey(std::string &out, const char *key, bool first = false)
{
    if (!first)
        out += ',';
    out += '"';
    out += key;
    out += "\":";
}

// Appends the rows as a JSON array, each record written by encode. The document is written
// as text record by record: a value tree of tens of thousands of records would cost several
// times the text in memory and most of an export's time.
template<class Row, class Encode>
void appendArray(std::string &out, const std::vector<Row> &rows, Encode encode)
{
    out += '[';
    bool first = true;
    for (const Row &row : rows) {
        if (!first)
            out += ',';
        first = false;
        encode(out, row);
    }
    out += ']';
}

template<class Row>
auto recordsBy(OrderedJson (*encode)(const Row &))
{
    return [encode](std::string &out, const Row &row) { appendValue(out, encode(row)); };
}

template<class Row>
void sortById(std::vector<Row> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.id() < b.id(); });
}

}  // namespace

BackupFormatException::BackupFormatException(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace BackupMessages {
QString notAnArchive()
{
    return QStringLiteral("无法识别的备份文件：不是有效的 .ombak 归档，可能选错了文件或已损坏");
}
QString missingDocument()
{
    return QStringLiteral("备份文件缺少 backup.json，可能已损坏");
}
QString unreadableDocument()
{
    return QStringLiteral("备份文件内容读取失败，可能已损坏");
}
QString missingChecksum()
{
    return QStringLiteral("备份文件缺少校验信息，可能已损坏");
}
QString unreadableChecksum()
{
    return QStringLiteral("备份文件校验信息读取失败，可能已损坏");
}
QString checksumMismatch()
{
    return QStringLiteral("备份文件校验不一致，文件可能被篡改或传输损坏，请重新导出");
}
QString unparsableDocument()
{
    return QStringLiteral("备份文件内容无法解析，可能已损坏");
}
QString newerFormat(qint64 version)
{
    return QStringLiteral("备份来自更新版本的 App（格式 v%1），请先将 App 升级到最新版本再导入").arg(version);
}
QString outdatedFormat(qint64 version)
{
    return QStringLiteral("备份格式版本过旧（v%1），当前 App 无法导入，请在原来版本的设备上重新导出").arg(version);
}
QString damagedData()
{
    return QStringLiteral("备份文件数据段解析失败，可能已损坏");
}
QString entryTooLarge(const QString &entry)
{
    return QStringLiteral("备份文件中的 %1 解压后超出大小上限，文件可能已损坏或被恶意构造，已拒绝导入").arg(entry);
}
QString damagedArchive()
{
    return QStringLiteral("备份文件已损坏：归档不完整，可能在下载或复制时被截断，请重新获取备份文件");
}
QString formatVersionNotNumber()
{
    return QStringLiteral("备份文件的格式版本（formatVersion）不是数字，文件可能已损坏，无法导入");
}
QString missingData()
{
    return QStringLiteral("备份文件缺少有效的数据段（data），可能已损坏或不是本 App 导出的备份，已拒绝导入");
}
QString recordTooLarge()
{
    return QStringLiteral("备份文件中有一条记录过大，文件可能已损坏或被恶意构造，已拒绝导入");
}
QString tooManyElements()
{
    return QStringLiteral("备份文件中的记录数超出上限，文件可能已损坏或被恶意构造，已拒绝导入");
}
QString settingsTooLarge()
{
    return QStringLiteral("备份文件中的配置项总量超出上限，文件可能已损坏或被恶意构造，已拒绝导入");
}
QString noRoom(qint64 needed, qint64 available)
{
    return QStringLiteral(
               "磁盘空间不足：导入这份备份至少需要 %1，当前只剩 %2。请先清理磁盘空间再导入，现有数据未作任何改动")
        .arg(formatBytes(needed), formatBytes(std::max<qint64>(available, 0)));
}
QString directoryMismatch()
{
    return QStringLiteral("备份文件已损坏：归档结尾记录的条目数与文件目录不一致，可能被改动过或传输出错，"
                          "已拒绝导入，现有数据未作任何改动。请重新获取备份文件");
}
QString entrySizesDisagree(const QString &entry)
{
    return QStringLiteral("备份文件中的 %1 记录的大小前后不一致，文件可能已损坏或被恶意构造，已拒绝导入，"
                          "现有数据未作任何改动")
        .arg(entry);
}
QString entryLargerThanRecorded(const QString &entry)
{
    return QStringLiteral("备份文件中的 %1 解压后比记录的大小更大，文件可能已损坏或被恶意构造，已拒绝导入，"
                          "现有数据未作任何改动")
        .arg(entry);
}
QString filesBeyondArchive(const QString &entry, qint64 entryBytes, qint64 archiveBytes)
{
    return QStringLiteral("备份文件中的 %1 解压后有 %2，而整个备份文件只有 %3，超出导入所能容纳的大小，"
                          "文件可能已损坏或被恶意构造，已拒绝导入，现有数据未作任何改动")
        .arg(entry, formatBytes(entryBytes), formatBytes(archiveBytes));
}
}  // namespace BackupMessages

BackupAccountInfo BackupAccountInfo::fromJson(const OrderedJson *value)
{
    BackupAccountInfo account;
    if (value == nullptr || !value->is_object())
        return account;
    account.name = JsonFields::asText(member(*value, "name"));
    account.userId = numberOr(member(*value, "userId"), 0);
    account.guest = JsonFields::isTrue(member(*value, "guest"));
    return account;
}

OrderedJson BackupAccountInfo::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["name"] = JsonText::string(name);
    json["userId"] = userId;
    json["guest"] = guest;
    return json;
}

qint64 BackupManifest::count(const QString &key) const
{
    for (const auto &[name, value] : counts) {
        if (name == key)
            return value;
    }
    return 0;
}

BackupManifest manifestOfDocument(const OrderedJson &document)
{
    BackupManifest manifest;
    const OrderedJson *format = member(document, "formatVersion");
    const auto formatNumber = format ? JsonFields::truncatedInteger(*format) : std::nullopt;
    manifest.formatVersion = formatNumber.value_or(0);
    manifest.schemaVersion = numberOr(member(document, "schemaVersion"), 0);
    manifest.appVersion = JsonFields::asText(member(document, "appVersion"));
    manifest.createdAt = JsonFields::asText(member(document, "createdAt"));
    manifest.account = BackupAccountInfo::fromJson(member(document, "account"));
    if (const OrderedJson *counts = member(document, "counts"); counts && counts->is_object()) {
        for (const auto &[key, value] : counts->items())
            manifest.counts.emplace_back(QString::fromStdString(key), numberOr(&value, 0));
    }
    return manifest;
}

BackupManifest manifestFromBackupJson(const QString &json)
{
    const std::optional<OrderedJson> document = JsonText::parse(json);
    if (!document || !document->is_object())
        throw BackupFormatException(BackupMessages::unparsableDocument());
    const OrderedJson *format = member(*document, "formatVersion");
    try {
        if (format && !format->is_null() && !format->is_number())
            throw BackupFormatException(BackupMessages::unparsableDocument());
        return manifestOfDocument(*document);
    } catch (const BackupFormatException &) {
        throw BackupFormatException(BackupMessages::unparsableDocument());
    }
}

QString lastPathComponent(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString suggestedBackupFileName(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    return QStringLiteral("Ombrel备份-%1%2%3-%4%5.ombak")
        .arg(local.date().year())
        .arg(local.date().month(), 2, 10, QLatin1Char('0'))
        .arg(local.date().day(), 2, 10, QLatin1Char('0'))
        .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
}

OrderedJson encodeTaskLog(const TaskLog &log)
{
    OrderedJson json = OrderedJson::object();
    json["id"] = log.id();
    json["taskId"] = log.taskId();
    json["timestamp"] = JsonText::string(syncDateText(log.timestamp()));
    json["type"] = JsonText::string(nameOf(log.type()));
    json["content"] = JsonText::string(log.content());
    return json;
}

OrderedJson encodeCabinetTag(const CabinetTag &tag)
{
    OrderedJson json = OrderedJson::object();
    json["name"] = JsonText::string(tag.name());
    json["createdAt"] = JsonText::string(syncDateText(tag.createdAt()));
    return json;
}

OrderedJson encodeDeletedRecord(const DeletedRecord &record)
{
    OrderedJson json = OrderedJson::object();
    json["id"] = record.id();
    json["kind"] = JsonText::string(record.kind());
    json["remoteId"] = record.remoteId();
    json["deletedAt"] = JsonText::string(syncDateText(record.deletedAt()));
    return json;
}

OrderedJson encodeBackupAttachment(const Attachment &attachment)
{
    OrderedJson json = encodeAttachment(attachment);
    QString localFile;
    const QString &path = attachment.path();
    if (!path.isEmpty() && !path.startsWith(QLatin1String("data:"))) {
        const QString last = lastPathComponent(path);
        if (!last.isEmpty() && last != QLatin1String(".") && last != QLatin1String(".."))
            localFile = last;
    }
    json.erase("localFile");
    json["localFile"] = JsonText::string(localFile);
    return json;
}

OrderedJson encodeBackupFolder(const Folder &folder)
{
    OrderedJson json = OrderedJson::object();
    json["id"] = JsonText::string(folder.id());
    json["parentId"] = folder.parentId() ? JsonText::string(*folder.parentId()) : OrderedJson();
    json["name"] = JsonText::string(folder.name());
    json["sortOrder"] = folder.sortOrder();
    json["redFlag"] = folder.redFlag();
    json["createdAt"] = folder.createdAt();
    json["updatedAt"] = folder.updatedAt();
    return json;
}

std::optional<FoldersCompanion> decodeBackupFolderCompanion(const OrderedJson &record, qint64 nowMillis)
{
    const OrderedJson *id = member(record, "id");
    const OrderedJson *name = member(record, "name");
    if (id == nullptr || !id->is_string() || id->get_ref<const std::string &>().empty() || name == nullptr
        || !name->is_string())
        return std::nullopt;
    const auto numberOf = [&record](const char *key) {
        const OrderedJson *value = member(record, key);
        return value ? JsonFields::truncatedInteger(*value) : std::nullopt;
    };
    FoldersCompanion row =
        FoldersCompanion::insert(JsonText::textForm(*id), JsonText::textForm(*name),
                                 numberOf("createdAt").value_or(nowMillis), numberOf("updatedAt").value_or(nowMillis));
    // A top-level folder has a null (or no) parent; any other parent is a folder's id.
    const OrderedJson *parent = member(record, "parentId");
    if (parent && !parent->is_null() && (!parent->is_string() || parent->get_ref<const std::string &>().empty()))
        return std::nullopt;
    row.parentId = parent && parent->is_string() ? std::optional<QString>(JsonText::textForm(*parent)) : std::nullopt;
    row.sortOrder = numberOf("sortOrder").value_or(0);
    row.redFlag = JsonFields::isTrue(member(record, "redFlag"));
    return row;
}

std::optional<TaskLogsCompanion> decodeTaskLogCompanion(const OrderedJson &record)
{
    const OrderedJson *id = member(record, "id");
    const OrderedJson *taskId = member(record, "taskId");
    const OrderedJson *content = member(record, "content");
    const auto idValue = id ? JsonFields::truncatedInteger(*id) : std::nullopt;
    const auto taskValue = taskId ? JsonFields::truncatedInteger(*taskId) : std::nullopt;
    const std::optional<QDateTime> timestamp = parseSyncDate(member(record, "timestamp"));
    if (!idValue || !taskValue || content == nullptr || !content->is_string() || !timestamp)
        return std::nullopt;
    return TaskLogsCompanion{.id = *idValue,
                             .taskId = *taskValue,
                             .timestamp = *timestamp,
                             .type = enumFromName<LogType>(JsonText::textFormOf(record, "type")).value_or(LogType::did),
                             .content = JsonText::textForm(*content)};
}

std::optional<CabinetTagsCompanion> decodeCabinetTagCompanion(const OrderedJson &record, const QDateTime &now)
{
    const OrderedJson *name = member(record, "name");
    if (name == nullptr || !name->is_string() || name->get_ref<const std::string &>().empty())
        return std::nullopt;
    CabinetTagsCompanion tag;
    tag.name = JsonText::textForm(*name);
    tag.createdAt = parseSyncDate(member(record, "createdAt")).value_or(now);
    return tag;
}

std::optional<DeletedRecordsCompanion> decodeDeletedRecordCompanion(const OrderedJson &record, const QDateTime &now)
{
    const OrderedJson *id = member(record, "id");
    const OrderedJson *remoteId = member(record, "remoteId");
    const OrderedJson *kind = member(record, "kind");
    const auto idValue = id ? JsonFields::truncatedInteger(*id) : std::nullopt;
    const auto remoteValue = remoteId ? JsonFields::truncatedInteger(*remoteId) : std::nullopt;
    if (!idValue || !remoteValue || kind == nullptr || !kind->is_string()
        || kind->get_ref<const std::string &>().empty())
        return std::nullopt;
    DeletedRecordsCompanion row;
    row.id = *idValue;
    row.kind = JsonText::textForm(*kind);
    row.remoteId = *remoteValue;
    row.deletedAt = parseSyncDate(member(record, "deletedAt")).value_or(now);
    return row;
}

QFuture<BackupDocument> buildBackup(const BackupAccountInfo &account, const QString &appVersion, qint64 fileCount,
                                    AppDatabase &database, const std::optional<DutyRosterData> &dutyRoster)
{
    const QString createdAt = isoLocalTextFromEpochMicros(database.clock().nowMicros());
    const Clock &clock = database.clock();
    const QByteArray roster = dutyRoster && !dutyRoster->isEmpty() ? dutyRoster->encode().toUtf8() : QByteArray();
    return database.run([account, appVersion, fileCount, createdAt, &clock, roster](SqlConnection &c) {
        std::vector<Task> tasks = selectRows<TasksTable>(c);
        std::vector<ModuleItem> modules = selectRows<ModuleItemsTable>(c);
        std::vector<Attachment> attachments = selectRows<AttachmentsTable>(c);
        std::vector<CabinetTag> tags = selectRows<CabinetTagsTable>(c);
        std::vector<TaskLog> logs = selectRows<TaskLogsTable>(c);
        std::vector<DeletedRecord> tombstones = selectRows<DeletedRecordsTable>(c);
        std::vector<AppSetting> settings = selectRows<AppSettingsTable>(c);
        std::vector<Folder> folders = selectRows<FoldersTable>(c);
        const QList<CategoryRule> rules = decodeCategoryRules(
            readSettingValue(c, QString::fromLatin1(kCategoryRulesSettingKey)).value_or(QString()), clock);

        sortById(tasks);
        sortById(modules);
        sortById(attachments);
        sortById(logs);
        sortById(tombstones);
        std::stable_sort(tags.begin(), tags.end(),
                         [](const CabinetTag &a, const CabinetTag &b) { return a.name() < b.name(); });
        // The root is in every database already.
        std::erase_if(folders, [](const Folder &folder) { return folder.id() == QLatin1String(kCabinetRootId); });
        std::stable_sort(folders.begin(), folders.end(),
                         [](const Folder &a, const Folder &b) { return a.id() < b.id(); });
        std::stable_sort(settings.begin(), settings.end(),
                         [](const AppSetting &a, const AppSetting &b) { return a.key() < b.key(); });

        OrderedJson kv = OrderedJson::object();
        for (const AppSetting &setting : settings) {
            if (setting.key().startsWith(kSyncKvPrefix))
                kv[setting.key().toStdString()] = JsonText::string(setting.value());
        }

        BackupDocument document;
        document.counts = {{QStringLiteral("tasks"), qint64(tasks.size())},
                           {QStringLiteral("moduleItems"), qint64(modules.size())},
                           {QStringLiteral("attachments"), qint64(attachments.size())},
                           {QStringLiteral("cabinetTags"), qint64(tags.size())},
                           {QStringLiteral("taskLogs"), qint64(logs.size())},
                           {QStringLiteral("deletedRecords"), qint64(tombstones.size())},
                           {QStringLiteral("kv"), qint64(kv.size())},
                           {QStringLiteral("files"), fileCount}};
        OrderedJson counts = OrderedJson::object();
        for (const auto &[key, value] : document.counts)
            counts[key.toStdString()] = value;

        std::string out;
        out.reserve(std::size_t(tasks.size()) * 512 + 4096);
        out += '{';
        appendKey(out, "formatVersion", true);
        out += std::to_string(kBackupFormatVersion);
        appendKey(out, "schemaVersion");
        out += std::to_string(AppDatabase::kSchemaVersion);
        appendKey(out, "appVersion");
        JsonText::appendString(out, appVersion);
        appendKey(out, "createdAt");
        JsonText::appendString(out, createdAt);
        appendKey(out, "account");
        appendValue(out, account.toJson());
        appendKey(out, "counts");
        appendValue(out, counts);
        appendKey(out, "data");
        out += '{';
        appendKey(out, "tasks", true);
        appendArray(out, tasks, appendTaskText);
        appendKey(out, "moduleItems");
        appendArray(out, modules, recordsBy(encodeModuleItem));
        appendKey(out, "attachments");
        appendArray(out, attachments, recordsBy(encodeBackupAttachment));
        appendKey(out, "cabinetTags");
        appendArray(out, tags, recordsBy(encodeCabinetTag));
        appendKey(out, "taskLogs");
        appendArray(out, logs, recordsBy(encodeTaskLog));
        appendKey(out, "deletedRecords");
        appendArray(out, tombstones, recordsBy(encodeDeletedRecord));
        appendKey(out, "kv");
        appendValue(out, kv);
        // After the sections every reader knows: a reader that does not know these passes
        // them by, so the archive stays readable by every reader of format 1.
        appendKey(out, "folders");
        appendArray(out, folders, recordsBy(encodeBackupFolder));
        appendKey(out, "categoryRules");
        appendArray(out, std::vector<CategoryRule>(rules.cbegin(), rules.cend()),
                    [](std::string &text, const CategoryRule &rule) { appendValue(text, rule.toJson()); });
        // The roster as its store keeps it, the one record of its section (none without members).
        appendKey(out, "dutyRoster");
        out += '[';
        out.append(roster.constData(), std::size_t(roster.size()));
        out += ']';
        out += "}}";
        document.json = QByteArray::fromStdString(out);
        return document;
    });
}
