#include "backup_fixture.h"

#include "core/attachments/attachment_store.h"

#include "core/backup/backup_archive.h"
#include "core/platform/file_save_dialog.h"
#include "core/platform/json_text.h"
#include "core/platform/ready_future.h"
#include "core/sync/sync_record_codec.h"

#include <QFileInfo>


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
    *os << s.tasks.toStdString() << "\n" << s.attachments.toStdString() << "\n" << s.kv.join(",").toStdString();
}

Snapshot snapshotOf(AppDatabase &db)
{
    return waitFor(db.run([](SqlConnection &c) {
        Snapshot s;
        s.tasks = encodeTasks(selectRows<TasksTable>(c, QStringLiteral("ORDER BY id")));
        const QMap<QString, QString> modules = encodeModuleItems(selectRows<ModuleItemsTable>(c, QStringLiteral("ORDER BY id")));
        s.modules = QStringList(modules.keyValueBegin() == modules.keyValueEnd() ? QStringList() : modules.values()).join('|');
        s.attachments = encodeAttachments(selectRows<AttachmentsTable>(c));
        for (const TaskLog &log : selectRows<TaskLogsTable>(c, QStringLiteral("ORDER BY id")))
            s.logs << JsonText::dump(encodeTaskLog(log));
        for (const CabinetTag &tag : selectRows<CabinetTagsTable>(c, QStringLiteral("ORDER BY name")))
            s.tags << JsonText::dump(encodeCabinetTag(tag));
        for (const DeletedRecord &record : selectRows<DeletedRecordsTable>(c, QStringLiteral("ORDER BY id")))
            s.tombstones << JsonText::dump(encodeDeletedRecord(record));
        for (const AppSetting &setting : selectRows<AppSettingsTable>(c, QStringLiteral("ORDER BY key")))
            s.kv << setting.key() + QLatin1Char('=') + setting.value();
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
        TasksCompanion task = TasksCompanion::insert(QStringLiteral("报送材料"), TaskSource::meeting, day, day.addDays(3),
                                                     TaskStatus::progress, TaskPriority::high);
        task.department = QStringLiteral("综合科");
        task.checklist = QStringLiteral("[{\"id\":\"c1\",\"text\":\"复印\",\"done\":false}]");
        taskId = waitFor(dao.insertTask(task));
        const qint64 removed = waitFor(dao.insertTask(task));
        waitFor(dao.deleteTask(removed));
        waitFor(dao.softDeleteTask(waitFor(dao.insertTask(task))));
        waitFor(device.db.run([this](SqlConnection &c) {
            insertRow(c, TaskLogsCompanion::insert(taskId, LogType::feedback, QStringLiteral("已电话通知")));
        }));
        waitFor(dao.insertModuleItem(
            ModuleItemsCompanion::insert(WorkModule::seal, QStringLiteral("用印"), day, TaskStatus::done)));
        waitFor(dao.insertModuleItem(
            ModuleItemsCompanion::insert(WorkModule::duty, QStringLiteral("值班"), day, TaskStatus::progress)));

        AttachmentsCompanion picture = AttachmentsCompanion::insert(
            QStringLiteral("照片.png"), device.putFile(QStringLiteral("a1700000000000.png"), QByteArray(5000, 'p')));
        picture.taskId = taskId;
        picture.isImage = true;
        pictureId = waitFor(dao.insertAttachment(picture));
        AttachmentsCompanion cabinet = AttachmentsCompanion::insert(
            QStringLiteral("合同.pdf"), device.putFile(QStringLiteral("a1700000000001.pdf"), "%PDF-1.4 contract"));
        cabinet.folderId = QStringLiteral("cabinet-root");
        cabinet.dueDate = day.addDays(10);
        cabinet.starFlag = true;
        waitFor(dao.insertAttachment(cabinet));
        waitFor(dao.insertAttachment(AttachmentsCompanion::insert(QStringLiteral("空.txt"),
                                                                      device.putFile(QStringLiteral("empty.txt"), ""))));
        waitFor(dao.addCabinetTag(QStringLiteral("合同")));
        waitFor(dao.saveDepartments({QStringLiteral("综合科"), QStringLiteral("财务科")}));
        device.setSetting(QStringLiteral("sync_kv_reminder_snooze"), QStringLiteral("{\"1\":\"x\"}"));
        device.setSetting(QStringLiteral("category_rules"), QStringLiteral("[\"device only\"]"));
    }

    QString exportFrom(BackupDevice &device)
    {
        return waitFor(device.service.exportAll()).archivePath;
    }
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

TEST_F(BackupServiceTest, theArchiveHoldsTheDocumentItsChecksumAndTheNonEmptyFiles)
{
    const ExportOutcome outcome = waitFor(source.service.exportAll());
    EXPECT_EQ(outcome.fileName, "Ombrel备份-20240506-0708.ombak");
    const BackupBundle bundle = parseBackup(outcome.archivePath);
    EXPECT_EQ(bundle.manifest.appVersion, "2.0.0+7");
    EXPECT_EQ(bundle.manifest.createdAt, "2024-05-06T07:08:09.000");
    EXPECT_EQ(bundle.manifest.schemaVersion, 10);
    const std::vector<std::pair<QString, qint64>> counts{{"tasks", 2}, {"moduleItems", 2}, {"attachments", 3},
                                                         {"cabinetTags", 1}, {"taskLogs", 1}, {"deletedRecords", 1},
                                                         {"kv", 2}, {"files", 2}};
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
    // The target's copy of the task is older than the backup's, the other one newer.
    waitFor(target.db.run([this](SqlConnection &c) {
        c.execute(QStringLiteral("UPDATE tasks SET updated_at = updated_at - 60 WHERE id = ?"), {taskId});
        c.execute(QStringLiteral("UPDATE tasks SET updated_at = updated_at + 60, name = 'local' WHERE id <> ?"), {taskId});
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
                                                   R"({"id":"51","name":"坏","deadline":"2024-05-07T00:00:00.000"}],)"
                                                   R"("kv":{"sync_kv_departments":"[\"x\"]"})");
    const QString path = writeTestArchive(home.filePath(QStringLiteral("bad.ombak")),
                                          {{"backup.json", document}, {"checksum.txt", checksumOf(document)}});
    for (ImportStrategy strategy : {ImportStrategy::merge, ImportStrategy::overwrite, ImportStrategy::skipNew}) {
        const Snapshot before = snapshotOf(source.db);
        QFuture<ImportResult> done = settled(source.service.apply(path, strategy));
        try {
            done.waitForFinished();
            ADD_FAILURE() << "the import succeeded";
        } catch (const BackupFormatException &error) {
            EXPECT_EQ(error.message(), "备份文件数据段解析失败，可能已损坏");
        }
        EXPECT_EQ(snapshotOf(source.db), before);
    }
    EXPECT_FALSE(source.prefs.getInt(QString::fromLatin1(BackupService::kLastImportKey)).has_value());
}

TEST_F(BackupServiceTest, anImportListsTheFilesItSkipsAndARefusedOneRemovesTheFilesItRestored)
{
    const QByteArray good = backupDocumentWith(
        R"("attachments":[{"id":60,"name":"好.txt","localFile":"a60.txt","updatedAt":"2024-05-06T07:08:09.000"},)"
        R"({"id":61,"name":"短.bin","localFile":"a61.bin","updatedAt":"2024-05-06T07:08:09.000"}])");
    const QString path = writeTestArchive(home.filePath(QStringLiteral("files.ombak")),
                                          {{"backup.json", good}, {"checksum.txt", checksumOf(good)}, {"files/60", "fine"}});
    appendRawEntries(path, {{"files/61", "hello", 900LL * 1024 * 1024, zipCrc32("hello")}});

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
    const QByteArray bad = backupDocumentWith(R"("tasks":[{"id":"x","name":"坏"}],"attachments":[{"id":60,"localFile":"a60.txt"}])");
    const QString refused = writeTestArchive(home.filePath(QStringLiteral("refused.ombak")),
                                             {{"backup.json", bad}, {"checksum.txt", checksumOf(bad)}, {"files/60", "fine"}});
    QFuture<ImportResult> done = settled(target.service.apply(refused, ImportStrategy::overwrite));
    EXPECT_THROW(done.waitForFinished(), BackupFormatException);
    EXPECT_FALSE(QFile::exists(target.files() + QStringLiteral("/a60.txt")));
    EXPECT_EQ(QDir(target.files()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(BackupServiceTest, thePreviewCountsOnlyAttachmentFilesAndFilesThatCannotBeWrittenAreListed)
{
    const QByteArray document = backupDocumentWith(R"("attachments":[{"id":1,"localFile":"a1.txt"},{"id":2}])");
    const QString path = writeTestArchive(home.filePath(QStringLiteral("named.ombak")),
                                          {{"backup.json", document}, {"checksum.txt", checksumOf(document)},
                                           {"files/1", "12345"}, {"files/notes", "1234567890"}, {"files/2", "12"}});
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
        c.execute(QStringLiteral("UPDATE tasks SET updated_at = updated_at - 1 WHERE id = ?"), {taskId});
    }));
    EXPECT_EQ(waitFor(source.service.analyze(archive)).table(QStringLiteral("tasks")), (TableDiff{0, 1, 1, 0}));

    target.account = {QStringLiteral("访客"), 0, true};
    EXPECT_TRUE(waitFor(target.service.analyze(archive)).accountMismatch);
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
