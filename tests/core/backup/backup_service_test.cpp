#include "backup_fixture.h"

#include "core/attachments/attachment_store.h"

#include "core/backup/backup_archive.h"
#include "core/backup/backup_files.h"
#include "core/categories/category_rule_store.h"
#include "core/db/cabinet_dao.h"
#include "core/db/folder_tree.h"
#include "core/stages/task_stages.h"
#include "core/platform/file_save_dialog.h"
#include "core/platform/json_text.h"
#include "core/platform/ready_future.h"
#include "core/rules/work_categories.h"
#include "core/sync/sync_record_codec.h"
#include "core/update/installer_space.h"

#include <QFileInfo>
#include <QSignalSpy>

namespace {

// Everything of a database that a backup carries, as comparable text (attachment paths
// left out: a restored file lives in the other device's folder).
struct Snapshot
{
    QString tasks, modules, attachments;
    QStringList logs, tags, tombstones, kv;
    bool operator==(const Snapshot &) const = default;
};

void PrintTo(const Snapshot &s, std::ostream *os)
{
    *os << s.tasks.toStdString() << "\n"
        << s.modules.toStdString() << "\n"
        << s.attachments.toStdString() << "\n"
        << s.logs.join(",").toStdString() << "\n"
        << s.tags.join(",").toStdString() << "\n"
        << s.tombstones.join(",").toStdString() << "\n"
        << s.kv.join(",").toStdString();
}

Snapshot snapshotOf(AppDatabase &db)
{
    return waitFor(db.run([](SqlConnection &c) {
        Snapshot s;
        s.tasks = encodeTasks(selectRows<TasksTable>(c, QStringLiteral("ORDER BY id")));
        const QMap<QString, QString> modules =
            encodeModuleItems(selectRows<ModuleItemsTable>(c, QStringLiteral("ORDER BY id")));
        s.modules =
            QStringList(modules.keyValueBegin() == modules.keyValueEnd() ? QStringList() : modules.values()).join('|');
        s.attachments = encodeAttachments(selectRows<AttachmentsTable>(c));
        for (const TaskLog &log : selectRows<TaskLogsTable>(c, QStringLiteral("ORDER BY id")))
            s.logs << JsonText::dump(encodeTaskLog(log));
        for (const CabinetTag &tag : selectRows<CabinetTagsTable>(c, QStringLiteral("ORDER BY name")))
            s.tags << JsonText::dump(encodeCabinetTag(tag));
        for (const DeletedRecord &record : selectRows<DeletedRecordsTable>(c, QStringLiteral("ORDER BY id")))
            s.tombstones << JsonText::dump(encodeDeletedRecord(record));
        // The tag of the device's own ids and its sync bookkeeping are the device's, not data.
        for (const AppSetting &setting : selectRows<AppSettingsTable>(c, QStringLiteral("ORDER BY key"))) {
            const bool bookkeeping = setting.key().startsWith(QLatin1String("sync_"))
                                     && !setting.key().startsWith(QLatin1String("sync_kv_"));
            if (setting.key() != QLatin1String(SharedRecords::kTagSettingKey) && !bookkeeping)
                s.kv << setting.key() + QLatin1Char('=') + setting.value();
        }
        return s;
    }));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class FixedSaveDialog : public FileSaveDialog
{
public:
    explicit FixedSaveDialog(std::optional<QString> path) : m_path(std::move(path)) {}
    QFuture<std::optional<QString>> chooseSavePath(const QString &title, const QString &suggestedName) override
    {
        askedTitle = title;
        askedName = suggestedName;
        return readyFuture(m_path);
    }
    QString askedTitle, askedName;

private:
    std::optional<QString> m_path;
};

// Two devices on one clock; the source holds some of everything a backup carries.
class BackupServiceTest : public ::testing::Test
{
protected:
    TempHome home;
    FixedClock clock{backupTestNow()};
    BackupDevice source{home, QStringLiteral("source"), clock};
    BackupDevice target{home, QStringLiteral("target"), clock};
    qint64 taskId = 0;
    qint64 pictureId = 0;

    void SetUp() override { seed(source); }

    void seed(BackupDevice &device)
    {
        TaskDao &dao = device.db.taskDao();
        const QDateTime day = backupTestNow();
        TasksCompanion task = TasksCompanion::insert(QStringLiteral("报送材料"), TaskSource::meeting, day,
                                                     day.addDays(3), TaskStatus::progress, TaskPriority::high);
        task.department = QStringLiteral("综合科");
        task.checklist = QStringLiteral("[{\"id\":\"c1\",\"text\":\"复印\",\"done\":false}]");
        // The same records on every device the fixture seeds: the same ids.
        const auto withId = [](auto row, qint64 id) {
            row.id = id;
            return row;
        };
        taskId = waitFor(dao.insertTask(withId(task, 1)));
        const qint64 removed = waitFor(dao.insertTask(withId(task, 2)));
        waitFor(dao.deleteTask(removed));
        waitFor(dao.softDeleteTask(waitFor(dao.insertTask(withId(task, 3)))));
        waitFor(device.db.run([this](SqlConnection &c) {
            insertRow(c, TaskLogsCompanion::insert(taskId, LogType::feedback, QStringLiteral("已电话通知")));
        }));
        waitFor(dao.insertModuleItem(
            withId(ModuleItemsCompanion::insert(WorkModule::seal, QStringLiteral("用印"), day, TaskStatus::done), 1)));
        waitFor(dao.insertModuleItem(withId(
            ModuleItemsCompanion::insert(WorkModule::duty, QStringLiteral("值班"), day, TaskStatus::progress), 2)));

        AttachmentsCompanion picture = AttachmentsCompanion::insert(
            QStringLiteral("照片.png"), device.putFile(QStringLiteral("a1700000000000.png"), QByteArray(5000, 'p')));
        picture.taskId = taskId;
        picture.isImage = true;
        pictureId = waitFor(dao.insertAttachment(withId(picture, 1)));
        AttachmentsCompanion cabinet = AttachmentsCompanion::insert(
            QStringLiteral("合同.pdf"), device.putFile(QStringLiteral("a1700000000001.pdf"), "%PDF-1.4 contract"));
        cabinet.folderId = QStringLiteral("cabinet-root");
        cabinet.dueDate = day.addDays(10);
        cabinet.starFlag = true;
        waitFor(dao.insertAttachment(withId(cabinet, 2)));
        waitFor(dao.insertAttachment(withId(
            AttachmentsCompanion::insert(QStringLiteral("空.txt"), device.putFile(QStringLiteral("empty.txt"), "")),
            3)));
        waitFor(dao.addCabinetTag(QStringLiteral("合同")));
        waitFor(dao.saveDepartments({QStringLiteral("综合科"), QStringLiteral("财务科")}));
        device.setSetting(QStringLiteral("sync_kv_reminder_snooze"), QStringLiteral("{\"1\":\"x\"}"));
        device.setSetting(QStringLiteral("category_rules"), QStringLiteral("[\"device only\"]"));
    }

    QString exportFrom(BackupDevice &device) { return waitFor(device.service.exportAll()).archivePath; }
};

}  // namespace

TEST_F(BackupServiceTest, anOverwriteImportIntoAnotherDeviceGivesEveryRecordBackUnchanged)
{
    const QString archive = exportFrom(source);
    const ImportResult result = waitFor(target.service.apply(archive, ImportStrategy::overwrite));

    Snapshot expected = snapshotOf(source.db);
    expected.kv.removeAll(QStringLiteral("category_rules=[\"device only\"]"));
    EXPECT_EQ(snapshotOf(target.db), expected);
    EXPECT_EQ(result.filesRestored, 2);
    EXPECT_EQ(result.table(QStringLiteral("tasks")), (TableChange{2, 0, 0}));
    EXPECT_EQ(result.table(QStringLiteral("attachments")), (TableChange{3, 0, 0}));
    EXPECT_EQ(result.table(QStringLiteral("deletedRecords")).added, 1);
    EXPECT_EQ(result.kvKeys, QStringList({"sync_kv_departments", "sync_kv_reminder_snooze"}));

    const Attachment picture = waitFor(target.db.taskDao().getAttachment(pictureId)).value();
    EXPECT_EQ(picture.path(), target.files() + QStringLiteral("/a1700000000000.png"));
    EXPECT_TRUE(fileBytes(picture.path()) == QByteArray(5000, 'p'));
    EXPECT_TRUE(target.prefs.getInt(QString::fromLatin1(BackupService::kLastImportKey)).has_value());
    EXPECT_TRUE(source.prefs.getInt(QString::fromLatin1(BackupService::kLastExportKey)).has_value());
}

TEST_F(BackupServiceTest, theDocumentIsCompactJsonInTheFixedKeyOrderWithEveryRecordAsItsCodecWritesIt)
{
    const QString archive = exportFrom(source);
    QuaZip zip(archive);
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    ASSERT_TRUE(zip.setCurrentFile(QStringLiteral("backup.json")));
    QuaZipFile entry(&zip);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    entry.close();

    // Written as text record by record, it still reads back as the same compact document.
    const std::optional<OrderedJson> document = JsonText::parseUtf8(text);
    ASSERT_TRUE(document && document->is_object());
    EXPECT_EQ(JsonText::dump(*document).toUtf8(), text);
    std::vector<std::string> keys;
    for (const auto &[key, value] : document->items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"formatVersion", "schemaVersion", "appVersion", "createdAt", "account",
                                              "counts", "data"}));
    std::vector<std::string> sections;
    for (const auto &[key, value] : document->at("data").items())
        sections.push_back(key);
    EXPECT_EQ(sections, (std::vector<std::string>{"tasks", "moduleItems", "attachments", "cabinetTags", "taskLogs",
                                                  "deletedRecords", "kv", "folders", "categoryRules", "dutyRoster"}));

    const auto [tasks, attachments] = waitFor(source.db.run([](SqlConnection &c) {
        return std::make_pair(selectRows<TasksTable>(c, QStringLiteral("ORDER BY id")),
                              selectRows<AttachmentsTable>(c, QStringLiteral("ORDER BY id")));
    }));
    const OrderedJson &written = document->at("data").at("tasks");
    ASSERT_EQ(written.size(), tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i)
        EXPECT_EQ(JsonText::dump(written[i]), JsonText::dump(encodeTask(tasks[i]))) << i;
    const OrderedJson &files = document->at("data").at("attachments");
    ASSERT_EQ(files.size(), attachments.size());
    for (std::size_t i = 0; i < attachments.size(); ++i)
        EXPECT_EQ(JsonText::dump(files[i]), JsonText::dump(encodeBackupAttachment(attachments[i]))) << i;
}

// Two exports in one minute (the clock stands still here) keep apart: in the temporary folder,
// and in a folder they are kept in, where the second never replaces the first.
TEST_F(BackupServiceTest, exportsWithinOneMinuteNeverReplaceEachOther)
{
    const ExportOutcome first = waitFor(source.service.exportAll());
    const ExportOutcome second = waitFor(source.service.exportAll());
    EXPECT_EQ(first.fileName, second.fileName);
    EXPECT_NE(first.archivePath, second.archivePath);
    EXPECT_TRUE(QFile::exists(first.archivePath));

    const QString kept = home.filePath(QStringLiteral("kept"));
    const QString one = waitFor(source.service.exportInto(kept, BackupAccountInfo()));
    const QString two = waitFor(source.service.exportInto(kept, BackupAccountInfo()));
    EXPECT_NE(one, two);
    EXPECT_EQ(QFileInfo(two).fileName(), QStringLiteral("Ombrel备份-20240506-0708 (2).ombak"));
    EXPECT_NO_THROW(parseBackup(one));
    EXPECT_NO_THROW(parseBackup(two));
}

TEST_F(BackupServiceTest, theArchiveHoldsTheDocumentItsChecksumAndTheNonEmptyFiles)
{
    const ExportOutcome outcome = waitFor(source.service.exportAll());
    EXPECT_EQ(outcome.fileName, "Ombrel备份-20240506-0708.ombak");
    const BackupBundle bundle = parseBackup(outcome.archivePath);
    EXPECT_EQ(bundle.manifest.appVersion, "2.0.0+7");
    EXPECT_EQ(bundle.manifest.createdAt, "2024-05-06T07:08:09.000");
    EXPECT_EQ(bundle.manifest.schemaVersion, 10);
    const std::vector<std::pair<QString, qint64>> counts{{"tasks", 2},       {"moduleItems", 2}, {"attachments", 3},
                                                         {"cabinetTags", 1}, {"taskLogs", 1},    {"deletedRecords", 1},
                                                         {"kv", 2},          {"files", 2}};
    EXPECT_EQ(bundle.manifest.counts, counts);
    EXPECT_EQ(bundle.files.size(), 2u);
    EXPECT_EQ(bundle.kv.size(), 2u);
}

TEST_F(BackupServiceTest, mergingABackupIntoItsOwnDatabaseSkipsEverythingAndReusesTheFiles)
{
    const QString archive = exportFrom(source);
    const Snapshot before = snapshotOf(source.db);
    const ImportResult result = waitFor(source.service.apply(archive, ImportStrategy::merge));
    EXPECT_EQ(snapshotOf(source.db), before);
    for (const auto &[key, change] : result.tables)
        EXPECT_EQ(change.added + change.updated, 0) << key.toStdString();
    EXPECT_EQ(result.table(QStringLiteral("tasks")).skipped, 2);
    EXPECT_EQ(result.kvWritten, 0);
    EXPECT_EQ(result.filesRestored, 2);
    EXPECT_EQ(QDir(source.files()).entryList(QDir::Files).size(), 3);
}

TEST_F(BackupServiceTest, mergeTakesStrictlyNewerRecordsAndSkipNewOnlyAddsMissingOnes)
{
    const QString archive = exportFrom(source);
    seed(target);
    // The target's copy of the task is older than the backup's, the other one newer (as copies
    // from elsewhere would leave them).
    waitFor(target.db.run([this](SqlConnection &c) {
        const SqlConnection::RemoteWriteScope remote(c);
        c.execute(QStringLiteral("UPDATE tasks SET updated_at = updated_at - 60 WHERE id = ?"), {taskId});
        c.execute(QStringLiteral("UPDATE tasks SET updated_at = updated_at + 60, name = 'local' WHERE id <> ?"),
                  {taskId});
        c.execute(QStringLiteral("DELETE FROM cabinet_tags"));
    }));
    target.setSetting(QStringLiteral("sync_kv_departments"), QStringLiteral("[\"changed\"]"));

    const Snapshot beforeSkip = snapshotOf(target.db);
    const ImportResult skip = waitFor(target.service.apply(archive, ImportStrategy::skipNew));
    EXPECT_EQ(skip.table(QStringLiteral("tasks")), (TableChange{0, 0, 2}));
    EXPECT_EQ(skip.table(QStringLiteral("cabinetTags")), (TableChange{1, 0, 0}));
    EXPECT_EQ(skip.kvWritten, 0);
    EXPECT_EQ(snapshotOf(target.db).tasks, beforeSkip.tasks);

    const ImportResult merge = waitFor(target.service.apply(archive, ImportStrategy::merge));
    EXPECT_EQ(merge.table(QStringLiteral("tasks")), (TableChange{0, 1, 1}));
    EXPECT_EQ(merge.kvKeys, QStringList({"sync_kv_departments"}));
    const Task merged = waitFor(target.db.taskDao().getById(taskId)).value();
    EXPECT_EQ(merged.name(), "报送材料");
}

TEST_F(BackupServiceTest, settingsOutsideTheSynchronisedDocumentsAreNeverWritten)
{
    const QByteArray document = backupDocumentWith(R"("kv":{"sync_kv_departments":"[\"a\"]",)"
                                                   R"("sync_meta_zhang":"{}","attachment_upload_queue_v1":"[1]"})");
    const QString path = writeTestArchive(home.filePath(QStringLiteral("kv.ombak")),
                                          {{"backup.json", document}, {"checksum.txt", checksumOf(document)}});
    for (ImportStrategy strategy : {ImportStrategy::merge, ImportStrategy::overwrite}) {
        const ImportResult result = waitFor(target.service.apply(path, strategy));
        EXPECT_EQ(result.kvKeys, QStringList({"sync_kv_departments"}));
        EXPECT_EQ(result.kvSkipped, 2);
        const QStringList kv = snapshotOf(target.db).kv;
        EXPECT_EQ(kv, QStringList({"sync_kv_departments=[\"a\"]"}));
    }
}

TEST_F(BackupServiceTest, aRecordThatFailsMidwayLeavesTheDatabaseAsItWas)
{
    const QByteArray document = backupDocumentWith(R"("tasks":[)"
                                                   R"({"id":50,"name":"新","deadline":"2024-05-07T00:00:00.000"},)"
                                                   R"({"id":51,"name":"坏","deadline":"2024-05-07T00:00:00.000"}],)"
                                                   R"("kv":{"sync_kv_departments":"[\"x\"]"})");
    const QString path = writeTestArchive(home.filePath(QStringLiteral("bad.ombak")),
                                          {{"backup.json", document}, {"checksum.txt", checksumOf(document)}});
    refuseBadTasks(source.db);
    for (ImportStrategy strategy : {ImportStrategy::merge, ImportStrategy::overwrite, ImportStrategy::skipNew}) {
        const Snapshot before = snapshotOf(source.db);
        QFuture<ImportResult> done = settled(source.service.apply(path, strategy));
        EXPECT_ANY_THROW(done.waitForFinished()) << "the import succeeded";
        EXPECT_EQ(snapshotOf(source.db), before);
    }
    EXPECT_FALSE(source.prefs.getInt(QString::fromLatin1(BackupService::kLastImportKey)).has_value());
}

TEST_F(BackupServiceTest, anImportListsTheFilesItSkipsAndARefusedOneRemovesTheFilesItRestored)
{
    const QByteArray good = backupDocumentWith(
        R"("attachments":[{"id":60,"name":"好.txt","localFile":"a60.txt","updatedAt":"2024-05-06T07:08:09.000"},)"
        R"({"id":61,"name":"短.bin","localFile":"a61.bin","updatedAt":"2024-05-06T07:08:09.000"}])");
    const QString path =
        writeTestArchive(home.filePath(QStringLiteral("files.ombak")),
                         {{"backup.json", good}, {"checksum.txt", checksumOf(good)}, {"files/60", "fine"}});
    appendRawEntries(path, {{"files/61", rawDeflate("hello"), 50, zipCrc32("hello"), Z_DEFLATED}});

    const ImportResult result = waitFor(target.service.apply(path, ImportStrategy::merge));
    EXPECT_EQ(result.filesRestored, 1);
    EXPECT_EQ(result.skippedFiles,
              (std::vector<SkippedBackupFile>{{"61", "文件不完整：实际大小与备份中记录的大小不符"}}));
    const auto rows = waitFor(target.db.run([](SqlConnection &c) { return selectRows<AttachmentsTable>(c); }));
    ASSERT_EQ(rows.size(), 2u);
    for (const Attachment &row : rows)
        EXPECT_EQ(row.path(), row.id() == 60 ? target.files() + QStringLiteral("/a60.txt") : QString()) << row.id();

    // The same file in an archive whose records fail: nothing stays, the file neither.
    QFile::remove(target.files() + QStringLiteral("/a60.txt"));
    const QByteArray bad = backupDocumentWith(
        R"("tasks":[{"id":1,"name":"坏","deadline":"2024-05-07T00:00:00.000"}],"attachments":[{"id":60,"localFile":"a60.txt"}])");
    const QString refused =
        writeTestArchive(home.filePath(QStringLiteral("refused.ombak")),
                         {{"backup.json", bad}, {"checksum.txt", checksumOf(bad)}, {"files/60", "fine"}});
    refuseBadTasks(target.db);
    QFuture<ImportResult> done = settled(target.service.apply(refused, ImportStrategy::overwrite));
    EXPECT_ANY_THROW(done.waitForFinished());
    EXPECT_FALSE(QFile::exists(target.files() + QStringLiteral("/a60.txt")));
    EXPECT_EQ(QDir(target.files()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(BackupServiceTest, thePreviewCountsOnlyAttachmentFilesAndFilesThatCannotBeWrittenAreListed)
{
    // Records the import writes, so their files are kept.
    const QByteArray document = backupDocumentWith(
        R"("attachments":[{"id":1,"name":"一.txt","localFile":"a1.txt","updatedAt":"2024-05-06T07:08:09.000"},)"
        R"({"id":2,"name":"二","updatedAt":"2024-05-06T07:08:09.000"}])");
    const QString path =
        writeTestArchive(home.filePath(QStringLiteral("named.ombak")), {{"backup.json", document},
                                                                        {"checksum.txt", checksumOf(document)},
                                                                        {"files/1", "12345"},
                                                                        {"files/notes", "1234567890"},
                                                                        {"files/2", "12"}});
    const ImportPreview preview = waitFor(target.service.analyze(path));
    EXPECT_EQ(preview.fileCount, 2);
    EXPECT_EQ(preview.fileBytes, 7);

    // A file where the attachment folder should be: the files go to the attachment store.
    QFile blocker(target.files());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ImportResult stored = waitFor(target.service.apply(path, ImportStrategy::merge));
    EXPECT_EQ(stored.filesRestored, 2);
    EXPECT_TRUE(stored.skippedFiles.empty());
    QStringList contents;
    const QDir store(attachmentsDir());
    for (const QString &name : store.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        contents << QString::fromLatin1(fileBytes(store.absoluteFilePath(name)));
    contents.sort();
    EXPECT_EQ(contents, QStringList({"12", "12345"}));

    // When the store cannot take them either, they are listed with the reason.
    ASSERT_TRUE(QDir(attachmentsDir()).removeRecursively());
    QFile storeBlocker(attachmentsDir());
    ASSERT_TRUE(storeBlocker.open(QIODevice::WriteOnly));
    storeBlocker.close();
    const ImportResult result = waitFor(target.service.apply(path, ImportStrategy::merge));
    EXPECT_EQ(result.filesRestored, 0);
    ASSERT_EQ(result.skippedFiles.size(), 2u);
    EXPECT_EQ(result.skippedFiles[0].key, "1");
    EXPECT_EQ(result.skippedFiles[1].key, "2");
    EXPECT_EQ(result.skippedFiles[0].reason, QStringLiteral("附件文件夹不可用，文件无法写入"));
}

TEST_F(BackupServiceTest, anExportLeavesOutAnAttachmentFileThatVanished)
{
    const Attachment picture = waitFor(source.db.taskDao().getAttachment(pictureId)).value();
    ASSERT_TRUE(QFile::remove(picture.path()));
    const QString archive = exportFrom(source);
    const BackupBundle bundle = parseBackup(archive);
    ASSERT_EQ(bundle.files.size(), 1u) << "only the contract is left";
    EXPECT_EQ(recordsOf(bundle).at(BackupSection::attachments).size(), 3u) << "every row is still exported";
}

TEST_F(BackupServiceTest, theAnalysisComparesEachTableWithTheLocalData)
{
    const QString archive = exportFrom(source);
    const ImportPreview same = waitFor(source.service.analyze(archive));
    EXPECT_EQ(same.table(QStringLiteral("tasks")), (TableDiff{0, 0, 2, 0}));
    EXPECT_EQ(same.table(QStringLiteral("cabinetTags")), (TableDiff{0, 0, 1, 0}));
    EXPECT_EQ(same.kvChanged, 0);
    EXPECT_EQ(same.kvTotal, 2);
    EXPECT_EQ(same.fileCount, 2);
    EXPECT_EQ(same.fileBytes, 5000 + 17);
    EXPECT_FALSE(same.accountMismatch);
    EXPECT_FALSE(same.schemaNewer);

    const ImportPreview empty = waitFor(target.service.analyze(archive));
    EXPECT_EQ(empty.table(QStringLiteral("tasks")), (TableDiff{2, 0, 0, 0}));
    EXPECT_EQ(empty.table(QStringLiteral("taskLogs")), (TableDiff{1, 0, 0, 0}));
    EXPECT_EQ(empty.kvChanged, 2);

    waitFor(source.db.run([this](SqlConnection &c) {
        const SqlConnection::RemoteWriteScope remote(c);
        c.execute(QStringLiteral("UPDATE tasks SET updated_at = updated_at - 1 WHERE id = ?"), {taskId});
    }));
    EXPECT_EQ(waitFor(source.service.analyze(archive)).table(QStringLiteral("tasks")), (TableDiff{0, 1, 1, 0}));

    target.account = {QStringLiteral("访客"), 0, true};
    EXPECT_TRUE(waitFor(target.service.analyze(archive)).accountMismatch);
}

// Ids from before the tagged ids repeat between accounts (1, 2, 3... on every device): another
// account's archive, merged by id, would land its records on this account's. Its records come
// in as new ones, with what links to them, and its removals stay out.
TEST_F(BackupServiceTest, anotherAccountsArchiveComesInAsNewRecordsAndLeavesThisAccountsRecordsAlone)
{
    source.account = {QStringLiteral("李四"), 9, false};
    waitFor(source.db.run([](SqlConnection &c) {
        writeSettingValue(c, QString::fromLatin1(kTaskStagesSettingKey),
                          QStringLiteral(R"({"v":1,"tasks":{"1":{"list":[{"id":"st1","name":"阶段1"}],)"
                                         R"("att":{"1":"st1"}}}})"));
    }));
    const QString archive = exportFrom(source);
    for (const ImportStrategy strategy : {ImportStrategy::merge, ImportStrategy::skipNew}) {
        SCOPED_TRACE(labelOf(strategy).toStdString());
        TempHome targetHome;
        BackupDevice here{targetHome, QStringLiteral("here"), clock};
        seed(here);
        // This account's own version of task 1, older than the archive's.
        waitFor(here.db.run([this](SqlConnection &c) {
            const SqlConnection::RemoteWriteScope remote(c);
            c.execute(
                QStringLiteral("UPDATE tasks SET updated_at = updated_at - 60, name = '本账号的任务' WHERE id = ?"),
                {taskId});
        }));
        const std::vector<Task> before = waitFor(here.db.taskDao().getAllTasks());

        // The preview says what the import does: added, not over this account's.
        const ImportPreview preview = waitFor(here.service.analyze(archive));
        EXPECT_TRUE(preview.accountMismatch);
        EXPECT_EQ(preview.table(QStringLiteral("tasks")).added, 2);
        EXPECT_EQ(preview.table(QStringLiteral("tasks")).updated + preview.table(QStringLiteral("tasks")).unchanged, 0);
        EXPECT_EQ(preview.table(QStringLiteral("deletedRecords")).skipped, 1);
        const ImportResult result = waitFor(here.service.apply(archive, strategy));
        EXPECT_EQ(result.table(QStringLiteral("tasks")), (TableChange{2, 0, 0}));
        EXPECT_EQ(result.table(QStringLiteral("deletedRecords")), (TableChange{0, 0, 1})) << "its removals stay out";
        TaskDao &dao = here.db.taskDao();
        EXPECT_EQ(waitFor(dao.getById(taskId))->name(), QStringLiteral("本账号的任务"));
        for (const Attachment &attachment : waitFor(dao.getAllAttachments())) {
            if (attachment.id() <= 3)
                continue;
            // The archive's picture belongs to the archive's task 1, under its new id.
            if (attachment.name() == QStringLiteral("照片.png")) {
                ASSERT_TRUE(attachment.taskId().has_value());
                const std::optional<Task> owner = waitFor(dao.getById(*attachment.taskId()));
                ASSERT_TRUE(owner.has_value());
                EXPECT_EQ(owner->name(), QStringLiteral("报送材料"));
                EXPECT_GT(owner->id(), 3);
                const qint64 logs = waitFor(here.db.run([id = owner->id()](SqlConnection &c) {
                    return c.selectOne(QStringLiteral("SELECT count(*) AS n FROM task_logs WHERE task_id = ?"), {id})
                        ->integer(QStringLiteral("n"));
                }));
                EXPECT_EQ(logs, 1) << "its log came along";
                const std::optional<QString> stages = waitFor(here.db.run(
                    [](SqlConnection &c) { return readSettingValue(c, QString::fromLatin1(kTaskStagesSettingKey)); }));
                // Settings documents come in with a merge only.
                if (strategy != ImportStrategy::merge)
                    continue;
                EXPECT_TRUE(stages && stages->contains(QStringLiteral("\"%1\":").arg(owner->id()))
                            && stages->contains(QStringLiteral("\"%1\":\"st1\"").arg(attachment.id())))
                    << stages.value_or(QString()).toStdString();
            }
        }
        // This account's records are as they were, the archive's two tasks beside them.
        std::vector<Task> tasks = waitFor(dao.getAllTasks());
        EXPECT_EQ(tasks.size(), before.size() + 2);
        for (const Task &task : before)
            EXPECT_EQ(waitFor(dao.getById(task.id())), task);
    }
}

TEST(BackupAccountTest, onlyDifferentGuestFlagsOrTwoKnownDifferentAccountsMismatch)
{
    const auto account = [](qint64 id, bool guest) { return BackupAccountInfo{QStringLiteral("n"), id, guest}; };
    EXPECT_TRUE(accountsMismatch(account(0, true), account(7, false)));
    EXPECT_TRUE(accountsMismatch(account(7, false), account(9, false)));
    EXPECT_FALSE(accountsMismatch(account(7, false), account(0, false)));
    EXPECT_FALSE(accountsMismatch(account(0, true), account(0, true)));
    EXPECT_FALSE(accountsMismatch(account(7, false), account(7, false)));
}

TEST_F(BackupServiceTest, savingAlwaysWritesTheArchiveEvenOverAFileOfTheSameLength)
{
    const ExportOutcome outcome = waitFor(source.service.exportAll());
    const QByteArray archive = fileBytes(outcome.archivePath);
    const QString destination = home.filePath(QStringLiteral("saved.ombak"));
    QFile stale(destination);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray(archive.size(), 'z'));
    stale.close();

    FixedSaveDialog dialog(destination);
    EXPECT_EQ(waitFor(source.service.saveBackupFile(outcome, dialog)), destination);
    EXPECT_EQ(dialog.askedTitle, "导出数据备份");
    EXPECT_EQ(dialog.askedName, outcome.fileName);
    EXPECT_EQ(fileBytes(destination), archive);
    EXPECT_FALSE(QFile::exists(outcome.archivePath));

    const ExportOutcome again = waitFor(source.service.exportAll());
    FixedSaveDialog cancelled(std::nullopt);
    EXPECT_EQ(waitFor(source.service.saveBackupFile(again, cancelled)), std::nullopt);
}

TEST_F(BackupServiceTest, longWorkReportsItsProgressUpToTheWhole)
{
    std::vector<std::pair<qint64, qint64>> reports;
    QObject::connect(&source.service, &BackupService::progress,
                     [&](qint64 done, qint64 total) { reports.emplace_back(done, total); });
    const QString archive = exportFrom(source);
    drainEvents();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().first, reports.back().second);
    reports.clear();
    waitFor(source.service.apply(archive, ImportStrategy::merge));
    drainEvents();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(qint64(5017), qint64(5017)));
}

TEST_F(BackupServiceTest, anEmptyDatabaseGivesATwoEntryArchiveThatAnalysesAsNothing)
{
    const QString archive = exportFrom(target);
    QuaZip zip(archive);
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    EXPECT_EQ(zip.getFileNameList(), QStringList({"backup.json", "checksum.txt"}));
    const BackupBundle bundle = parseBackup(archive);
    for (const auto &[key, count] : bundle.manifest.counts)
        EXPECT_EQ(count, 0) << key.toStdString();
    EXPECT_TRUE(recordsOf(bundle).empty() && bundle.kv.empty() && bundle.files.empty());

    const ImportPreview preview = waitFor(target.service.analyze(archive));
    for (const auto &[key, diff] : preview.tables)
        EXPECT_EQ(diff, TableDiff()) << key.toStdString();
    EXPECT_EQ(preview.kvTotal, 0);
    EXPECT_EQ(preview.fileCount, 0);
}

namespace {

// A folder as comparable text: id, parent, name and red mark.
QStringList foldersOf(AppDatabase &db)
{
    QStringList folders;
    for (const Folder &folder : waitFor(db.cabinetDao().getFolders())) {
        if (folder.id() != QLatin1String(kCabinetRootId))
            folders << QStringLiteral("%1<%2:%3%4")
                           .arg(folder.id(), folder.parentId().value_or(QStringLiteral("-")), folder.name(),
                                folder.redFlag() ? QStringLiteral("!") : QString());
    }
    folders.sort();
    return folders;
}

QStringList rulesOf(AppDatabase &db)
{
    QStringList rules;
    for (const CategoryRule &rule : waitFor(getCategoryRulesOnce(db)))
        rules << QStringLiteral("%1:%2>%3%4").arg(rule.id, rule.keyword, rule.category, rule.enabled ? "" : " off");
    return rules;
}

QStringList journalsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".import-*")}, QDir::Files | QDir::Hidden);
}

QString archiveWithDocument(const TempHome &home, const QString &name, const QByteArray &document,
                            const ArchiveEntries &files = {})
{
    ArchiveEntries entries{{"backup.json", document}, {"checksum.txt", checksumOf(document)}};
    entries.insert(entries.end(), files.begin(), files.end());
    return writeTestArchive(home.filePath(name), entries);
}

}  // namespace

TEST_F(BackupServiceTest, aFreshHomeGetsBackTheCabinetFoldersWithTheirFilesAndTheKeywordRules)
{
    CabinetDao &cabinet = source.db.cabinetDao();
    const QString contracts =
        waitFor(cabinet.createFolder(QStringLiteral("合同"), QString::fromLatin1(kCabinetRootId)));
    const QString year = waitFor(cabinet.createFolder(QStringLiteral("2024"), contracts));
    waitFor(cabinet.toggleFolderRed(contracts));
    AttachmentsCompanion filed = AttachmentsCompanion::insert(
        QStringLiteral("租赁合同.pdf"), source.putFile(QStringLiteral("a1700000000009.pdf"), "%PDF-1.4 lease"));
    filed.folderId = QString::fromLatin1(kCabinetRootId);
    const qint64 fileId = waitFor(source.db.taskDao().insertAttachment(filed));
    ASSERT_TRUE(waitFor(cabinet.moveFile(fileId, year)));
    waitFor(
        saveCategoryRules(source.db, {{QStringLiteral("r1"), QStringLiteral("发文"), QStringLiteral("公文"), true},
                                      {QStringLiteral("r2"), QStringLiteral("开会"), QStringLiteral("会议"), false}}));
    const QString archive = exportFrom(source);
    ASSERT_EQ(foldersOf(source.db).size(), 2);

    int n = 0;
    for (ImportStrategy strategy : {ImportStrategy::merge, ImportStrategy::overwrite, ImportStrategy::skipNew}) {
        SCOPED_TRACE(labelOf(strategy).toStdString());
        BackupDevice fresh(home, QStringLiteral("fresh%1").arg(++n), clock);
        const ImportResult result = waitFor(fresh.service.apply(archive, strategy));
        EXPECT_EQ(foldersOf(fresh.db), foldersOf(source.db));
        EXPECT_EQ(result.folders, (TableChange{2, 0, 0}));
        const Attachment file = waitFor(fresh.db.taskDao().getAttachment(fileId)).value();
        EXPECT_EQ(file.folderId(), year);
        EXPECT_EQ(fileBytes(file.path()), "%PDF-1.4 lease");
        EXPECT_EQ(rulesOf(fresh.db), QStringList({"r1:发文>公文", "r2:开会>会议 off"}));
        EXPECT_EQ(result.categoryRules, (TableChange{2, 0, 0}));
    }
}

TEST_F(BackupServiceTest, mergeAndSkipKeepTheLocalTreeAndRulesAndOnlyAddWhatIsMissing)
{
    // The archive names one folder that is here already (under another name), a child of it,
    // a folder whose parent is nowhere with a child of its own, two folders that are each
    // other's parent, and one unusable folder.
    const QByteArray document = backupDocumentWith(
        R"("kv":{},"folders":[{"id":"fl-a","parentId":"cabinet-root","name":"备份名"},)"
        R"({"id":"fl-new","parentId":"fl-a","name":"新","sortOrder":3,"redFlag":true},)"
        R"({"id":"fl-orphan","parentId":"fl-gone","name":"孤"},{"id":"fl-kid","parentId":"fl-orphan","name":"子"},)"
        R"({"id":"fl-x","parentId":"fl-y","name":"x"},{"id":"fl-y","parentId":"fl-x","name":"y"},{"id":5}],)"
        R"("categoryRules":[{"id":"r1","kw":"改","cat":"公文"},{"id":"r2","kw":"发文","cat":"公文"},)"
        R"({"id":"r3","kw":"开会","cat":"会议"},{"id":"r4","kw":" "}])");
    const QString archive = archiveWithDocument(home, QStringLiteral("tree.ombak"), document);
    const QList<CategoryRule> localRules{{QStringLiteral("r1"), QStringLiteral("通知"), QStringLiteral("公文"), true},
                                         {QStringLiteral("l2"), QStringLiteral("发文"), QStringLiteral("公文"), true}};
    const auto prepare = [&](BackupDevice &device, bool withRules) {
        waitFor(device.db.run([](SqlConnection &c) {
            insertRow(c, FoldersCompanion::insert(QStringLiteral("fl-a"), QStringLiteral("本地名"), 1, 1));
            c.execute(QStringLiteral("UPDATE folders SET parent_id = 'cabinet-root' WHERE id = 'fl-a'"));
        }));
        if (withRules)
            waitFor(saveCategoryRules(device.db, localRules));
    };
    const QStringList added{"fl-a<cabinet-root:本地名",  "fl-kid<fl-orphan:子", "fl-new<fl-a:新!",
                            "fl-orphan<cabinet-root:孤", "fl-x<cabinet-root:x", "fl-y<cabinet-root:y"};
    const QStringList mine{"r1:通知>公文", "l2:发文>公文"};

    BackupDevice merged(home, QStringLiteral("merged"), clock);
    prepare(merged, true);
    const ImportResult merge = waitFor(merged.service.apply(archive, ImportStrategy::merge));
    EXPECT_EQ(foldersOf(merged.db), added);
    EXPECT_EQ(merge.folders, (TableChange{5, 0, 2}));
    EXPECT_EQ(rulesOf(merged.db), mine + QStringList{"r3:开会>会议"});
    EXPECT_EQ(merge.categoryRules, (TableChange{1, 0, 3}));

    BackupDevice skipped(home, QStringLiteral("skipped"), clock);
    prepare(skipped, true);
    const ImportResult skip = waitFor(skipped.service.apply(archive, ImportStrategy::skipNew));
    EXPECT_EQ(foldersOf(skipped.db), added);
    EXPECT_EQ(rulesOf(skipped.db), mine);
    EXPECT_EQ(skip.categoryRules, (TableChange{0, 0, 4}));

    // Without rules of its own a home takes the archive's; overwrite always does, and keeps
    // the local tree too.
    for (ImportStrategy strategy : {ImportStrategy::skipNew, ImportStrategy::overwrite}) {
        BackupDevice other(home, QStringLiteral("other%1").arg(int(strategy)), clock);
        prepare(other, strategy == ImportStrategy::overwrite);
        waitFor(other.service.apply(archive, strategy));
        EXPECT_EQ(foldersOf(other.db), added);
        EXPECT_EQ(rulesOf(other.db), QStringList({"r1:改>公文", "r2:发文>公文", "r3:开会>会议"}));
    }
}

TEST_F(BackupServiceTest, theFilesOfAnImportKilledMidwayAreRemovedAtTheNextStartUnlessARowClaimsThem)
{
    const QByteArray document =
        backupDocumentWith(R"("attachments":[{"id":70,"localFile":"a70.txt"},{"id":71,"localFile":"a71.txt"}])");
    const QString archive = archiveWithDocument(home, QStringLiteral("killed.ombak"), document,
                                                {{"files/70", "seventy"}, {"files/71", "seventy-one"}});
    const QString journals = BackupService::journalFolder();
    const QString kept = target.putFile(QStringLiteral("mine.txt"), "not the import's");
    RestoredFiles restored;
    {
        // The restore ran, the process was killed before the records were written.
        RestoreJournal journal(journals);
        restored = restoreBackupFiles(parseBackup(archive), target.files(), {}, {}, &journal);
    }
    ASSERT_EQ(restored.created.size(), 2);
    ASSERT_EQ(journalsIn(journals).size(), 1);
    // One row had come to point at its file (the kill came after the commit).
    waitFor(target.db.taskDao().insertAttachment(
        AttachmentsCompanion::insert(QStringLiteral("a70"), restored.paths.value(70))));

    waitFor(target.db.run([journals](SqlConnection &c) { settleRestoreJournals(c, journals); }));
    EXPECT_TRUE(QFile::exists(restored.paths.value(70)));
    EXPECT_FALSE(QFile::exists(restored.paths.value(71)));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(journalsIn(journals), QStringList());

    // An import that ends, committed or refused, leaves no journal behind.
    waitFor(target.service.apply(archive, ImportStrategy::merge));
    EXPECT_EQ(journalsIn(journals), QStringList());
    const QByteArray bad = backupDocumentWith(
        R"("tasks":[{"id":1,"name":"坏","deadline":"2024-05-07T00:00:00.000"}],"attachments":[{"id":72,"localFile":"a72.txt"}])");
    const QString refused = archiveWithDocument(home, QStringLiteral("refused2.ombak"), bad, {{"files/72", "x"}});
    refuseBadTasks(target.db);
    QFuture<ImportResult> done = settled(target.service.apply(refused, ImportStrategy::merge));
    EXPECT_ANY_THROW(done.waitForFinished());
    EXPECT_EQ(journalsIn(journals), QStringList());
}

// Another start of the application (a second window opened from the launcher) settles
// journals while this one is still restoring files: the import under way keeps its files.
TEST_F(BackupServiceTest, theFilesOfAnImportStillUnderWayStayWhenAnotherStartSettlesJournals)
{
    const QByteArray document = backupDocumentWith(R"("attachments":[{"id":80,"localFile":"a80.txt"}])");
    const QString archive =
        archiveWithDocument(home, QStringLiteral("running.ombak"), document, {{"files/80", "eighty"}});
    const QString journals = BackupService::journalFolder();
    RestoreJournal journal(journals);
    const RestoredFiles restored = restoreBackupFiles(parseBackup(archive), target.files(), {}, {}, &journal);
    ASSERT_EQ(restored.created.size(), 1);

    waitFor(target.db.run([journals](SqlConnection &c) { settleRestoreJournals(c, journals); }));
    EXPECT_TRUE(QFile::exists(restored.paths.value(80)));
    EXPECT_EQ(QDir(journals).entryList({QStringLiteral("*.journal")}, QDir::Files | QDir::Hidden).size(), 1);

    // Once it has ended, nothing of it is left beside the journals.
    journal.discard();
    EXPECT_EQ(journalsIn(journals), QStringList());
}

TEST_F(BackupServiceTest, anImportThatDoesNotFitTheFreeSpaceIsRefusedBeforeAnythingIsWritten)
{
    const QString archive = exportFrom(source);
    const Snapshot before = snapshotOf(target.db);
    target.service.setRoomFunction([] { return qint64(4096); });
    for (ImportStrategy strategy : {ImportStrategy::merge, ImportStrategy::overwrite}) {
        QFuture<ImportResult> done = settled(target.service.apply(archive, strategy));
        try {
            done.waitForFinished();
            ADD_FAILURE() << "the import succeeded";
        } catch (const BackupFormatException &error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("磁盘空间不足"))) << error.message().toStdString();
        }
    }
    EXPECT_EQ(snapshotOf(target.db), before);
    EXPECT_EQ(QDir(target.files()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A cap set small refuses a document that holds more records than it allows.
    target.service.setRoomFunction({});
    BackupLimits limits;
    limits.elements = 3;
    target.service.setLimits(limits);
    QFuture<ImportPreview> preview = settled(target.service.analyze(archive));
    EXPECT_THROW(preview.waitForFinished(), BackupFormatException);
}

namespace {

// What the preview of a table promises an import by the strategy: a merge adds the added
// records, replaces the updated ones and skips the rest; skipNew adds the added ones; an
// overwrite writes every record that is not skipped.
TableChange promisedBy(const TableDiff &diff, ImportStrategy strategy)
{
    switch (strategy) {
    case ImportStrategy::merge:
        return {diff.added, diff.updated, diff.unchanged + diff.skipped};
    case ImportStrategy::skipNew:
        return {diff.added, 0, diff.updated + diff.unchanged + diff.skipped};
    case ImportStrategy::overwrite:
        return {diff.added + diff.updated + diff.unchanged, 0, diff.skipped};
    }
    return {};
}

// Three tasks (ids 1, 2 and 3, changed at the test's moment to the second) and the tag 合同.
void seedForAgreement(BackupDevice &device)
{
    TaskDao &dao = device.db.taskDao();
    qint64 id = 0;
    for (const char *name : {"一", "二", "三"}) {
        TasksCompanion task =
            TasksCompanion::insert(QString::fromUtf8(name), TaskSource::meeting, backupTestNow(),
                                   backupTestNow().addDays(1), TaskStatus::progress, TaskPriority::mid);
        task.id = ++id;
        waitFor(dao.insertTask(task));
    }
    waitFor(device.db.run([](SqlConnection &c) {
        const SqlConnection::RemoteWriteScope remote(c);
        c.execute(QStringLiteral("UPDATE tasks SET updated_at = ?"), {backupTestNow().toSecsSinceEpoch()});
    }));
    waitFor(dao.addCabinetTag(QStringLiteral("合同")));
}

}  // namespace

TEST(BackupPreviewTest, everyStrategyImportsWhatThePreviewSaidAndSkipsWhatItCountedAsInvalid)
{
    TempHome home;
    FixedClock clock{backupTestNow()};
    const QByteArray deadline = R"("deadline":"2024-05-10T00:00:00.000")";
    const QByteArray mixed = backupDocumentWith(
        "\"tasks\":["
        R"({"id":1,"name":"同一秒",)"
        + deadline
        + R"(,"updatedAt":"2024-05-06T07:08:09.500"},)"
          R"({"id":2,"name":"较新",)"
        + deadline
        + R"(,"updatedAt":"2099-01-01T00:00:00.000"},)"
          R"({"id":2,"name":"重复",)"
        + deadline
        + R"(,"updatedAt":"2099-06-01T00:00:00.000"},)"
          R"({"id":3,"name":"无更新时间",)"
        + deadline
        + R"(},)"
          R"({"id":"4","name":"文本编号",)"
        + deadline
        + R"(},)"
          R"({"id":5,"name":"进度","progress":"一半",)"
        + deadline
        + R"(},)"
          R"({"id":6,"name":"无期限"},)"
          R"({"id":8,"name":"新",)"
        + deadline
        + R"(}],)"
          R"("attachments":[{"id":"9","name":"文本编号.pdf","folderId":"fl-gone","taskId":404},{"id":10},{"id":9,"name":"重复.pdf"}],)"
          R"("cabinetTags":[{"name":""},{"name":"合同"},{"name":"新标签"},{"name":"新标签"}],)"
          R"("taskLogs":[{"id":1,"taskId":1,"timestamp":"2024-05-06T07:00:00.000","content":"记"},)"
          R"({"id":2,"taskId":1,"timestamp":"2024-05-06T07:00:00.000"}],)"
          R"("deletedRecords":[{"id":1,"kind":"task","remoteId":5},{"id":"x","kind":"task","remoteId":5}],)"
          R"("kv":{"sync_kv_departments":"[\"x\"]","device_only":"1"})");
    // The two archives that once previewed as one and two new tasks and then failed on every
    // strategy: a task whose id is a text, and a task whose progress is not a number.
    const QByteArray textId = backupDocumentWith(R"("tasks":[{"id":7,"name":"好",)" + deadline
                                                 + R"(},)"
                                                   R"({"id":"9","name":"文本",)"
                                                 + deadline + "}]");
    const QByteArray badProgress = backupDocumentWith(R"("tasks":[{"id":7,"name":"好",)" + deadline
                                                      + R"(},)"
                                                        R"({"id":9,"name":"进度","progress":"50%",)"
                                                      + deadline + "}]");
    const struct
    {
        const char *name;
        QByteArray document;
    } archives[] = {{"mixed", mixed}, {"text-id", textId}, {"bad-progress", badProgress}};

    for (const auto &archive : archives) {
        const QString path =
            writeTestArchive(home.filePath(QString::fromLatin1(archive.name) + ".ombak"),
                             {{"backup.json", archive.document}, {"checksum.txt", checksumOf(archive.document)}});
        for (ImportStrategy strategy : {ImportStrategy::merge, ImportStrategy::overwrite, ImportStrategy::skipNew}) {
            SCOPED_TRACE(std::string(archive.name) + " / " + labelOf(strategy).toStdString());
            BackupDevice device(home, QStringLiteral("%1-%2").arg(archive.name).arg(int(strategy)), clock);
            seedForAgreement(device);
            const ImportPreview preview = waitFor(device.service.analyze(path));
            QFuture<ImportResult> done = settled(device.service.apply(path, strategy));
            ASSERT_NO_THROW(done.waitForFinished());
            const ImportResult result = done.result();
            for (const auto &[table, diff] : preview.tables)
                EXPECT_EQ(result.table(table), promisedBy(diff, strategy)) << table.toStdString();
            if (strategy == ImportStrategy::merge) {
                EXPECT_EQ(result.kvWritten, preview.kvChanged);
            }
        }
    }

    BackupDevice device(home, QStringLiteral("explicit"), clock);
    seedForAgreement(device);
    const ImportPreview preview = waitFor(device.service.analyze(home.filePath(QStringLiteral("mixed.ombak"))));
    EXPECT_EQ(preview.table(QStringLiteral("tasks")), (TableDiff{1, 1, 2, 0, 4}));
    EXPECT_EQ(preview.table(QStringLiteral("attachments")), (TableDiff{1, 0, 0, 0, 2}));
    EXPECT_EQ(preview.table(QStringLiteral("cabinetTags")), (TableDiff{1, 0, 1, 0, 2}));
    EXPECT_EQ(preview.table(QStringLiteral("taskLogs")), (TableDiff{1, 0, 0, 0, 1}));
    EXPECT_EQ(preview.table(QStringLiteral("deletedRecords")), (TableDiff{1, 0, 0, 0, 1}));
    EXPECT_EQ(preview.kvChanged, 1) << "a setting outside the synchronised documents is never written";
    const ImportPreview textIdPreview = waitFor(device.service.analyze(home.filePath(QStringLiteral("text-id.ombak"))));
    EXPECT_EQ(textIdPreview.table(QStringLiteral("tasks")), (TableDiff{1, 0, 0, 3, 1}));

    waitFor(device.service.apply(home.filePath(QStringLiteral("mixed.ombak")), ImportStrategy::merge));
    const std::vector<Task> tasks = waitFor(
        device.db.run([](SqlConnection &c) { return selectRows<TasksTable>(c, QStringLiteral("ORDER BY id")); }));
    QStringList names;
    for (const Task &task : tasks)
        names << QStringLiteral("%1:%2").arg(task.id()).arg(task.name());
    EXPECT_EQ(names, (QStringList{"1:一", "2:较新", "3:三", "8:新"}));
}

TEST_F(BackupServiceTest, archiveRulesAreHeldToTheRuleSheetsChecksAndABadOneIsSkippedAndCounted)
{
    // One good rule, one to a category the archive's settings add, and five the rule sheet
    // refuses: too long, a direction mark, a control character, an invisible space, a category
    // nobody offers.
    QStringList categories = builtinCategories();
    categories << QStringLiteral("督查");
    const OrderedJson kv{{"sync_kv_work_categories", encodeCustomCategories(categories).toStdString()}};
    const QByteArray document = backupDocumentWith(
        R"("kv":)" + JsonText::dump(kv).toUtf8()
        + R"(,"categoryRules":[{"id":"ok","kw":"发文","cat":"公文"},{"id":"custom","kw":"督办","cat":"督查"},)"
          R"({"id":"long","kw":"一二三四五六七八九十一二三四五六七八九十一","cat":"公文"},)"
          R"({"id":"rtl","kw":"exe.\u202Etxt","cat":"公文"},{"id":"bell","kw":"报\u0007告","cat":"公文"},)"
          R"({"id":"zw","kw":"会\u200B议","cat":"会议"},{"id":"gone","kw":"采购","cat":"不存在"}])");
    const QString archive = archiveWithDocument(home, QStringLiteral("rules.ombak"), document);

    const ImportResult merged = waitFor(target.service.apply(archive, ImportStrategy::merge));
    EXPECT_EQ(rulesOf(target.db), QStringList({"ok:发文>公文", "custom:督办>督查"}));
    EXPECT_EQ(merged.categoryRules, (TableChange{2, 0, 5}));

    // skipNew leaves the settings alone, so the custom category is not offered here.
    BackupDevice fresh(home, QStringLiteral("fresh-rules"), clock);
    const ImportResult skipped = waitFor(fresh.service.apply(archive, ImportStrategy::skipNew));
    EXPECT_EQ(rulesOf(fresh.db), QStringList({"ok:发文>公文"}));
    EXPECT_EQ(skipped.categoryRules, (TableChange{1, 0, 6}));
}

namespace {

// Two rota members and a leader, the user bound, an absence, a swap and a check-in.
DutyRosterData seedRoster(DutyRosterStore &roster)
{
    const QDate day = backupTestNow().date();
    EXPECT_FALSE(roster.addMember(QStringLiteral("王芳"), false));
    EXPECT_FALSE(roster.addMember(QStringLiteral("李强"), false));
    EXPECT_FALSE(roster.addMember(QStringLiteral("赵主任"), true));
    const QString first = roster.value().config.members[0].id;
    const QString second = roster.value().config.members[1].id;
    EXPECT_FALSE(roster.setSelf(first));
    EXPECT_FALSE(roster.addAbsence(second, day.addDays(3), day.addDays(5), QStringLiteral("年假")));
    EXPECT_FALSE(roster.addSwap(day.addDays(1), first, second, DutySwapKind::swap));
    EXPECT_FALSE(roster.checkin(day, first));
    return roster.value();
}

}  // namespace

TEST_F(BackupServiceTest, theDutyRosterTravelsInTheArchiveAndComesBackWhereThereIsNone)
{
    const DutyRosterData roster = seedRoster(source.roster);
    const QString archive = exportFrom(source);
    const auto records = recordsOf(parseBackup(archive));
    ASSERT_EQ(records.count(BackupSection::dutyRoster), 1u);
    ASSERT_EQ(records.at(BackupSection::dutyRoster).size(), 1u);
    EXPECT_EQ(JsonText::dump(records.at(BackupSection::dutyRoster).front()), roster.encode());

    int n = 0;
    for (ImportStrategy strategy : {ImportStrategy::merge, ImportStrategy::overwrite, ImportStrategy::skipNew}) {
        SCOPED_TRACE(labelOf(strategy).toStdString());
        BackupDevice fresh(home, QStringLiteral("roster%1").arg(++n), clock);
        QSignalSpy changed(&fresh.roster, &DutyRosterStore::changed);
        const ImportResult result = waitFor(fresh.service.apply(archive, strategy));
        EXPECT_EQ(result.dutyRoster, DutyRosterRestore::restored);
        EXPECT_EQ(fresh.roster.value(), roster);
        EXPECT_EQ(changed.count(), 1) << "the duty screens hear of it";
        // The next start reads it from the preferences.
        EXPECT_EQ(DutyRosterStore(fresh.prefs, clock, [] { return QDate(); }).value(), roster);
    }

    // A home with a roster of its own keeps it unless the import overwrites.
    for (ImportStrategy strategy : {ImportStrategy::merge, ImportStrategy::overwrite, ImportStrategy::skipNew}) {
        SCOPED_TRACE(labelOf(strategy).toStdString());
        BackupDevice other(home, QStringLiteral("own%1").arg(++n), clock);
        ASSERT_FALSE(other.roster.addMember(QStringLiteral("本机值班员"), false));
        const DutyRosterData own = other.roster.value();
        const ImportResult result = waitFor(other.service.apply(archive, strategy));
        const bool overwrite = strategy == ImportStrategy::overwrite;
        EXPECT_EQ(result.dutyRoster, overwrite ? DutyRosterRestore::restored : DutyRosterRestore::keptLocal);
        EXPECT_EQ(other.roster.value(), overwrite ? roster : own);
    }
}

TEST_F(BackupServiceTest, anArchiveWithoutARosterLeavesTheLocalOneAndOneThatDoesNotReadIsSkipped)
{
    const DutyRosterData own = seedRoster(target.roster);
    const struct
    {
        const char *name;
        QByteArray sections;
        DutyRosterRestore outcome;
    } cases[] = {
        {"older", R"("tasks":[])", DutyRosterRestore::none},
        {"empty", R"("dutyRoster":[])", DutyRosterRestore::none},
        {"no-members", R"("dutyRoster":[{"v":1,"config":{"members":[],"anchor":"2024-05-06","selfId":""}}])",
         DutyRosterRestore::unreadable},
        {"no-anchor", R"("dutyRoster":[{"v":1,"config":{"members":[{"id":"m1","name":"甲"}]}}])",
         DutyRosterRestore::unreadable},
        {"not-a-roster", R"("dutyRoster":[{"members":"甲"}])", DutyRosterRestore::unreadable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive =
            archiveWithDocument(home, QString::fromLatin1(c.name) + ".ombak", backupDocumentWith(c.sections));
        const ImportResult result = waitFor(target.service.apply(archive, ImportStrategy::overwrite));
        EXPECT_EQ(result.dutyRoster, c.outcome);
        EXPECT_EQ(target.roster.value(), own);
    }
}

namespace {

// The roster seedRoster makes, as the document the store writes, changed by edit.
QByteArray rosterRecordOf(const DutyRosterData &roster, const std::function<void(OrderedJson &)> &edit)
{
    OrderedJson record = JsonText::parse(roster.encode()).value();
    edit(record);
    return JsonText::dump(record).toUtf8();
}

}  // namespace

TEST_F(BackupServiceTest, aRosterThePageCouldNotHaveKeptIsSkippedCountedAndNamedInThePreview)
{
    const DutyRosterData own = seedRoster(target.roster);
    BackupDevice maker(home, QStringLiteral("maker"), clock);
    const DutyRosterData made = seedRoster(maker.roster);
    const auto memberName = [](const QString &name) {
        return [name](OrderedJson &r) { r["config"]["members"][0]["name"] = JsonText::string(name); };
    };
    const struct
    {
        const char *what;
        std::function<void(OrderedJson &)> edit;
        QString problem;
    } cases[] = {
        {"a name of 100,000 characters", memberName(QString(100'000, QChar(0x738B))), u8("成员姓名限 20 字以内")},
        {"a direction override", memberName(u8("王\u202E芳")), u8("成员姓名不能含控制字符或方向字符")},
        {"a name of control characters", memberName(QStringLiteral("\x07\x1B")),
         u8("成员姓名不能含控制字符或方向字符")},
        {"an empty name", memberName(QString()), u8("排班中有无法读取的条目")},
        {"a member id twice", [](OrderedJson &r) { r["config"]["members"][1]["id"] = r["config"]["members"][0]["id"]; },
         u8("成员编号无效或重复")},
        {"a user who is no member", [](OrderedJson &r) { r["config"]["selfId"] = "m-nobody"; },
         u8("「我」对应的成员不在名单中")},
        {"50,000 members",
         [](OrderedJson &r) {
             OrderedJson members = OrderedJson::array();
             for (int i = 0; i < 50'000; ++i)
                 members.push_back(OrderedJson{{"id", "m" + std::to_string(i)}, {"name", "成员"}});
             r["config"]["members"] = std::move(members);
             r["config"]["selfId"] = "";
             r["absences"] = r["swaps"] = r["checkins"] = OrderedJson::array();
         },
         u8("名单超过 100 人")},
        {"version 99", [](OrderedJson &r) { r["v"] = 99; }, u8("排班数据版本不受支持")},
        {"a swap with a stranger", [](OrderedJson &r) { r["swaps"][0]["bId"] = "m-stranger"; },
         u8("换班记录与名单不符")},
        {"an absence ending before it starts", [](OrderedJson &r) { r["absences"][0]["end"] = "2000-01-01"; },
         u8("离岗记录与名单不符")},
        {"a check-in twice", [](OrderedJson &r) { r["checkins"].push_back(r["checkins"][0]); },
         u8("打卡记录与名单不符")},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray deadline = R"("deadline":"2024-05-10T00:00:00.000")";
        const QString archive =
            archiveWithDocument(home, QStringLiteral("bad-roster%1.ombak").arg(++n),
                                backupDocumentWith(R"("tasks":[{"id":41,"name":"同行的任务",)" + deadline
                                                   + R"(}],"dutyRoster":[)" + rosterRecordOf(made, c.edit) + "]"));

        const ImportPreview preview = waitFor(target.service.analyze(archive));
        EXPECT_EQ(preview.dutyRoster, (RosterPreview{1, 0, c.problem, 1, 3}));
        const ImportResult result = waitFor(target.service.apply(archive, ImportStrategy::overwrite));
        EXPECT_EQ(result.dutyRoster, DutyRosterRestore::unreadable);
        EXPECT_EQ(result.dutyRosterError, c.problem);
        EXPECT_EQ(result.dutyRosterSkipped, 1);
        EXPECT_EQ(target.roster.value(), own) << "the local roster stays";
        EXPECT_TRUE(waitFor(target.db.taskDao().getById(41)).has_value()) << "the rest of the archive comes in";
    }

    // A second roster record is skipped and counted; the first one comes back.
    const QByteArray first = rosterRecordOf(made, [](OrderedJson &) {});
    const QByteArray second = rosterRecordOf(made, [](OrderedJson &r) { r["config"]["members"].erase(2); });
    const QString twice = archiveWithDocument(home, QStringLiteral("two-rosters.ombak"),
                                              backupDocumentWith(R"("dutyRoster":[)" + first + "," + second + "]"));
    BackupDevice fresh(home, QStringLiteral("fresh-roster"), clock);
    EXPECT_EQ(waitFor(fresh.service.analyze(twice)).dutyRoster, (RosterPreview{2, 3, QString(), 1, 0}));
    const ImportResult result = waitFor(fresh.service.apply(twice, ImportStrategy::merge));
    EXPECT_EQ(result.dutyRoster, DutyRosterRestore::restored);
    EXPECT_EQ(result.dutyRosterMembers, 3);
    EXPECT_EQ(result.dutyRosterSkipped, 1);
    EXPECT_EQ(fresh.roster.value(), made);
}

TEST_F(BackupServiceTest, aLaterSectionThatIsNoListIsSkippedAloneAndTheRestIsImported)
{
    const QByteArray task = R"("tasks":[{"id":41,"name":"同行的任务","deadline":"2024-05-10T00:00:00.000"}])";
    const struct
    {
        const char *what;
        QByteArray section;
        BackupSections skipped;
    } cases[] = {
        {"rules as an object", R"("categoryRules":{"id":"r1","kw":"发文","cat":"公文"})",
         backupSectionBit(BackupSection::categoryRules)},
        {"roster as an object", R"("dutyRoster":{"v":1})", backupSectionBit(BackupSection::dutyRoster)},
        {"folders as a text", R"("folders":"fl-a")", backupSectionBit(BackupSection::folders)},
        {"rules and roster", R"("categoryRules":{},"dutyRoster":7)",
         backupSectionBit(BackupSection::categoryRules) | backupSectionBit(BackupSection::dutyRoster)},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BackupDevice device(home, QStringLiteral("shapes%1").arg(++n), clock);
        const QString archive = archiveWithDocument(home, QStringLiteral("shapes%1.ombak").arg(n),
                                                    backupDocumentWith(task + "," + c.section));
        EXPECT_EQ(waitFor(device.service.analyze(archive)).skippedSections, c.skipped);
        const ImportResult result = waitFor(device.service.apply(archive, ImportStrategy::merge));
        EXPECT_EQ(result.skippedSections, c.skipped);
        EXPECT_EQ(result.table(QStringLiteral("tasks")), (TableChange{1, 0, 0}));
        EXPECT_TRUE(waitFor(device.db.taskDao().getById(41)).has_value());
    }

    // One of the six sections of another shape still leaves the archive without its data.
    const QString broken =
        archiveWithDocument(home, QStringLiteral("tasks-object.ombak"), backupDocumentWith(R"("tasks":{"id":1})"));
    QFuture<ImportResult> refused = settled(target.service.apply(broken, ImportStrategy::merge));
    try {
        refused.waitForFinished();
        ADD_FAILURE() << "the archive was imported";
    } catch (const BackupFormatException &e) {
        EXPECT_EQ(e.message(), BackupMessages::missingData());
    }
}

TEST_F(BackupServiceTest, aFolderWhoseParentIsNeitherAnIdNorNullIsInvalid)
{
    const struct
    {
        const char *parent;
        bool taken;
    } cases[] = {
        {R"("parentId":5,)", false},
        {R"("parentId":{"id":"fl-a"},)", false},
        {R"("parentId":"",)", false},
        {R"("parentId":true,)", false},
        {R"("parentId":null,)", true},
        {"", true},
        {R"("parentId":"cabinet-root",)", true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parent);
        BackupDevice device(home, QStringLiteral("parent%1").arg(++n), clock);
        const QString archive = archiveWithDocument(
            home, QStringLiteral("parent%1.ombak").arg(n),
            backupDocumentWith(QByteArray(R"("folders":[{"id":"fl-p",)") + c.parent + R"("name":"公文"}])"));
        const ImportPreview preview = waitFor(device.service.analyze(archive));
        EXPECT_EQ(preview.folders.added, c.taken ? 1 : 0);
        EXPECT_EQ(preview.folders.skipped, c.taken ? 0 : 1);
        const ImportResult result = waitFor(device.service.apply(archive, ImportStrategy::merge));
        EXPECT_EQ(result.folders, (c.taken ? TableChange{1, 0, 0} : TableChange{0, 0, 1}));
        EXPECT_EQ(foldersOf(device.db).join(' ').contains(QStringLiteral("fl-p")), c.taken);
    }
}

TEST_F(BackupServiceTest, aTombstoneNeverOutlivesTheRecordAnImportKeeps)
{
    // The archive holds a meeting record with its attachment and, from a later deletion that
    // was undone by a restore, tombstones of both and of a task that is gone for good.
    const QByteArray document = backupDocumentWith(
        R"("moduleItems":[{"id":7,"module":"meeting","title":"周例会","date":"2024-05-06T09:00:00.000","status":"progress","updatedAt":"2024-05-06T07:00:00.000"}],)"
        R"("attachments":[{"id":8,"name":"纪要.docx","moduleId":7,"updatedAt":"2024-05-06T07:00:00.000"}],)"
        R"("deletedRecords":[{"id":1,"kind":"meeting","remoteId":7,"deletedAt":"2024-05-06T08:00:00.000"},)"
        R"({"id":2,"kind":"attachment","remoteId":8,"deletedAt":"2024-05-06T08:00:00.000"},)"
        R"({"id":3,"kind":"task","remoteId":99,"deletedAt":"2024-05-06T08:00:00.000"}])");
    const QString archive = archiveWithDocument(home, QStringLiteral("tombstones.ombak"), document);
    int n = 0;
    for (ImportStrategy strategy : {ImportStrategy::merge, ImportStrategy::overwrite, ImportStrategy::skipNew}) {
        SCOPED_TRACE(labelOf(strategy).toStdString());
        BackupDevice device(home, QStringLiteral("kept%1").arg(++n), clock);
        const ImportResult result = waitFor(device.service.apply(archive, strategy));
        ASSERT_TRUE(waitFor(device.db.taskDao().getModuleItem(7)).has_value());
        ASSERT_TRUE(waitFor(device.db.taskDao().getAttachment(8)).has_value());
        QStringList pending;
        for (const DeletedRecord &record : waitFor(device.db.taskDao().pendingDeletes()))
            pending << record.kind() + QString::number(record.remoteId());
        EXPECT_EQ(pending, QStringList{QStringLiteral("task99")});
        EXPECT_EQ(result.table(QStringLiteral("deletedRecords")), (TableChange{1, 0, 2}));
    }
}

// An archive's removal not yet sent is its account's latest change of the record: imported
// into that account's data by a merge, it takes the record when that was written no later.
TEST_F(BackupServiceTest, anArchivesRemovalTakesARecordWrittenBeforeItOnlyInAMergeOfItsOwnAccountsData)
{
    const QByteArray mine = R"({"name":"张三","userId":7,"guest":false})";
    const QByteArray theirs = R"({"name":"李四","userId":9,"guest":false})";
    const struct
    {
        const char *name;
        QByteArray account;
        QByteArray deletedAt;
        ImportStrategy strategy;
        bool removed;
    } cases[] = {
        {"this account's removal, merged", mine, "2024-05-06T09:00:00.000", ImportStrategy::merge, true},
        {"a removal older than the record", mine, "2024-05-06T06:00:00.000", ImportStrategy::merge, false},
        {"another account's removal", theirs, "2024-05-06T09:00:00.000", ImportStrategy::merge, false},
        {"new records only", mine, "2024-05-06T09:00:00.000", ImportStrategy::skipNew, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BackupDevice device(home, QStringLiteral("removal%1").arg(++n), clock);
        TasksCompanion task =
            TasksCompanion::insert(QStringLiteral("报送材料"), TaskSource::meeting, backupTestNow(),
                                   backupTestNow().addDays(3), TaskStatus::progress, TaskPriority::high);
        task.id = 5;
        task.updatedAt = backupTestNow();
        waitFor(device.db.taskDao().insertTask(task));
        const QByteArray document = backupDocumentWith(
            R"("deletedRecords":[{"id":1,"kind":"task","remoteId":5,"deletedAt":")" + c.deletedAt + R"("}])",
            R"("formatVersion":1,"schemaVersion":10,"account":)" + c.account);
        const QString archive = archiveWithDocument(home, QStringLiteral("removal%1.ombak").arg(n), document);
        waitFor(device.service.apply(archive, c.strategy));
        EXPECT_EQ(waitFor(device.db.taskDao().getById(5)).has_value(), !c.removed);
        QStringList pending;
        for (const DeletedRecord &record : waitFor(device.db.taskDao().pendingDeletes()))
            pending << record.kind() + QString::number(record.remoteId());
        EXPECT_EQ(pending, c.removed ? QStringList{QStringLiteral("task5")} : QStringList());
    }
}

namespace {

// The names of the files in the folder, sorted.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

// The files are written before the strategy decides which records it takes: once it has
// committed, no file the import wrote is left that no row points at, and no file that was
// there before is touched.
TEST_F(BackupServiceTest, anImportLeavesNoFileThatNoRecordNamesAndKeepsEveryFileThatWasThere)
{
    const QByteArray document = backupDocumentWith(
        R"("attachments":[{"id":1,"name":"一.txt","localFile":"a1.txt","updatedAt":"2000-01-01T00:00:00.000"},)"
        R"({"id":2,"name":"二.txt","localFile":"a2.txt","updatedAt":"2024-05-06T07:08:09.000"}])");
    // The file of the record the strategy takes, that of the one it may skip, one that no
    // record names, and a second copy of a file.
    const QString archive = archiveWithDocument(
        home, QStringLiteral("unused.ombak"), document,
        {{"files/1", "backup one"}, {"files/2", "two"}, {"files/3", "no record"}, {"files/2", "second copy"}});
    const struct
    {
        ImportStrategy strategy;
        QStringList files;
        int restored;
    } cases[] = {
        // The local row 1 is newer (merge) or there (skipNew): it keeps its own file.
        {ImportStrategy::merge, {"a1.txt", "a2.txt", "stray.txt"}, 1},
        {ImportStrategy::skipNew, {"a1.txt", "a2.txt", "stray.txt"}, 1},
        // Row 1 is the archive's now and points at the restored copy; the file it had stays.
        {ImportStrategy::overwrite, {"a1-1.txt", "a1.txt", "a2.txt", "stray.txt"}, 2},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(labelOf(c.strategy).toStdString());
        BackupDevice device(home, QStringLiteral("device%1").arg(++n), clock);
        const QString local = device.putFile(QStringLiteral("a1.txt"), "local one");
        device.putFile(QStringLiteral("stray.txt"), "no row names this");
        AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("一.txt"), local);
        row.id = qint64(1);
        waitFor(device.db.taskDao().insertAttachment(row));

        const ImportResult result = waitFor(device.service.apply(archive, c.strategy));
        EXPECT_EQ(filesIn(device.files()), c.files);
        EXPECT_EQ(result.filesRestored, c.restored);
        EXPECT_EQ(fileBytes(local), "local one");
        EXPECT_EQ(fileBytes(device.files() + QStringLiteral("/a2.txt")), "two");
        EXPECT_EQ(fileBytes(device.files() + QStringLiteral("/stray.txt")), "no row names this");
        const Attachment two = waitFor(device.db.taskDao().getAttachment(2)).value();
        EXPECT_EQ(two.path(), device.files() + QStringLiteral("/a2.txt"));
        EXPECT_EQ(journalsIn(BackupService::journalFolder()), QStringList());
    }
}

// An archive whose records disagree, whose files would inflate far beyond its size, or one of
// whose files inflates past its record, is refused by name: nothing of it stays, the database
// and the attachment folder are as they were.
TEST_F(BackupServiceTest, aHostileArchiveIsRefusedByNameAndChangesNothing)
{
    const QByteArray document = backupDocumentWith(
        R"("tasks":[{"id":90,"name":"备份里的任务","deadline":"2024-05-07T00:00:00.000"}],)"
        R"("attachments":[{"id":91,"name":"附件.txt","localFile":"a91.txt","updatedAt":"2024-05-06T07:08:09.000"}])");
    // Without attachment records the import never waits for the files while it writes the
    // records: it still does before it commits.
    const QByteArray tasksOnly =
        backupDocumentWith(R"("tasks":[{"id":90,"name":"备份里的任务","deadline":"2024-05-07T00:00:00.000"}])");
    const auto archiveWith = [&](const QString &name, const RawEntry &entry, const QByteArray &doc = {}) {
        const QString path = archiveWithDocument(home, name, doc.isEmpty() ? document : doc, {{"files/91", "fine"}});
        appendRawEntries(path, {entry});
        return path;
    };
    const QByteArray blank(64 * 1024, '\0');
    const QString fewer = archiveWithDocument(home, QStringLiteral("fewer.ombak"), document,
                                              {{"files/91", "fine"}, {"files/92", "left out"}});
    {
        QFile file(fewer);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
        ASSERT_GE(end, 0);
        bytes[end + 8] = bytes[end + 10] = 3;
        file.seek(0);
        file.write(bytes);
    }
    const QString bomb =
        archiveWith(QStringLiteral("bomb.ombak"),
                    {"files/93", rawDeflate(blank), 3LL * 1024 * 1024 * 1024, zipCrc32(blank), Z_DEFLATED});
    const struct
    {
        const char *name;
        QString archive;
        QString message;
        // Seen by the preview already (else only while the files are restored).
        bool previewRefuses;
    } cases[] = {
        {"the end record counts fewer entries", fewer,
         "备份文件已损坏：归档结尾记录的条目数与文件目录不一致，可能被改动过或传输出错，已拒绝导入，"
         "现有数据未作任何改动。请重新获取备份文件",
         true},
        {"three gigabytes in a small archive", bomb,
         QStringLiteral("备份文件中的 files/93 解压后有 3.00GB，而整个备份文件只有 %1，超出导入所能容纳的大小，"
                        "文件可能已损坏或被恶意构造，已拒绝导入，现有数据未作任何改动")
             .arg(formatBytes(QFileInfo(bomb).size())),
         true},
        {"a file longer than its record",
         archiveWith(QStringLiteral("longer.ombak"),
                     {"files/94", rawDeflate(blank), 10, zipCrc32(blank.left(10)), Z_DEFLATED}),
         "备份文件中的 files/94 解压后比记录的大小更大，文件可能已损坏或被恶意构造，已拒绝导入，现有数据未作任何改动",
         false},
        {"a file longer than its record, no attachment record",
         archiveWith(QStringLiteral("longer-tasks.ombak"),
                     {"files/95", rawDeflate(blank), 10, zipCrc32(blank.left(10)), Z_DEFLATED}, tasksOnly),
         "备份文件中的 files/95 解压后比记录的大小更大，文件可能已损坏或被恶意构造，已拒绝导入，现有数据未作任何改动",
         false},
    };
    target.putFile(QStringLiteral("mine.txt"), "mine");
    seed(target);
    const Snapshot before = snapshotOf(target.db);
    const QStringList filesBefore = filesIn(target.files());
    for (const auto &c : cases) {
        QFuture<ImportPreview> preview = settled(target.service.analyze(c.archive));
        if (c.previewRefuses) {
            try {
                preview.waitForFinished();
                ADD_FAILURE() << c.name << ": the preview took it";
            } catch (const BackupFormatException &error) {
                EXPECT_EQ(error.message(), c.message) << c.name;
            }
        } else {
            EXPECT_NO_THROW(preview.waitForFinished()) << c.name;
        }
        for (ImportStrategy strategy : {ImportStrategy::merge, ImportStrategy::overwrite}) {
            QFuture<ImportResult> done = settled(target.service.apply(c.archive, strategy));
            try {
                done.waitForFinished();
                ADD_FAILURE() << c.name << ": the import took it";
            } catch (const BackupFormatException &error) {
                EXPECT_EQ(error.message(), c.message) << c.name;
            }
            EXPECT_EQ(snapshotOf(target.db), before) << c.name;
            EXPECT_EQ(filesIn(target.files()), filesBefore) << c.name;
            EXPECT_EQ(journalsIn(BackupService::journalFolder()), QStringList()) << c.name;
        }
    }
    EXPECT_FALSE(target.prefs.getInt(QString::fromLatin1(BackupService::kLastImportKey)).has_value());
}
