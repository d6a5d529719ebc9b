// The backup import wizard and the backup section's export without a window, on archive files
// made by the program itself or written by hand: an empty, unreadable, corrupt and good file,
// the preview, the three strategies with the typed overwrite word, the done view's counts,
// the settings push after an import, and a guest's backup restored on another guest device.
#include "core/backup/backup_service.h"
#include "core/calendar/duty_roster_store.h"
#include "core/db/app_settings_table.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/module_items_table.h"
#include "core/db/settings_row.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"
#include "core/db/typed_table.h"
#include "core/network/token_store.h"
#include "core/platform/clipboard.h"
#include "core/platform/file_save_dialog.h"
#include "core/platform/ready_future.h"
#include "core/sync/sync_record_codec.h"
#include "pages/settings/backup/backup_import_state.h"
#include "pages/settings/backup/backup_screen_services.h"
#include "pages/settings/backup/backup_section_state.h"
#include "providers/container_fixture.h"
#include "support/utf8_text.h"
#include "support/container_home.h"
#include "support/fake_device_services.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace {

// The chooser answers with the path it was given (nothing: cancelled); it may fail instead.
class FakeChooser final : public BackupPathChooser
{
public:
    QFuture<std::optional<QString>> chooseOpenPath(const QString &title) override
    {
        askedTitle = title;
        if (fails)
            return settledFuture(
                []() -> std::optional<QString> { throw std::runtime_error("DeviceError: 磁盘无法访问"); });
        return readyFuture(path);
    }
    std::optional<QString> path;
    bool fails = false;
    QString askedTitle;
};

class FakeSaveDialog final : public FileSaveDialog
{
public:
    QFuture<std::optional<QString>> chooseSavePath(const QString &, const QString &suggestedName) override
    {
        askedName = suggestedName;
        return readyFuture(path);
    }
    std::optional<QString> path;
    QString askedName;
};

// One device, in a home of its own (database, preferences, clock, timers, credentials): a
// container whose sync engine records pushes, signed in to an account (id 5) or as a guest.
struct Device : ContainerHome
{
    Device(const QDateTime &now, bool guest) : ContainerHome(now)
    {
        if (guest) {
            prefs.setBool(QStringLiteral("auth_guest"), true);
        } else {
            storeFixtureSignIn(credentials, prefs);
        }
        makeContainer([this](ProviderServices &s) {
            s.service->apiOrigin = kFixtureAccountOrigin;
            recordPushes(s);
            s.appVersion = QStringLiteral("2.2.46+106");
        });
        waitFor(container->account().loadCredentials());
    }
};

class BackupWizardTest : public ::testing::Test
{
protected:
    static inline const QDateTime kNow{QDate(2024, 5, 15), QTime(10, 0)};

    void SetUp() override { device = std::make_unique<Device>(kNow, false); }

    std::unique_ptr<BackupImportState> wizardOn(Device &on)
    {
        auto state = std::make_unique<BackupImportState>();
        state->setServices(&services);
        state->attach(*on.container);
        return state;
    }

    // Picks the file and waits until the analysis is over.
    void open(BackupImportState &wizard, const QString &path)
    {
        chooser.path = path;
        wizard.pickFile();
        ASSERT_TRUE(spinUntil(
            [&] { return wizard.stage() != QLatin1String("idle") && wizard.stage() != QLatin1String("analyzing"); }));
    }

    void importWith(BackupImportState &wizard, int strategy, const QString &word = {})
    {
        wizard.chooseStrategy(strategy);
        wizard.setConfirmText(word);
        wizard.startImport();
        ASSERT_TRUE(spinUntil([&] { return wizard.stage() != QLatin1String("applying"); }))
            << wizard.errorText().toStdString();
    }

    // Exports the device's data with the backup section to a file; gives its path.
    QString exportFrom(Device &from, const QString &name)
    {
        BackupSectionState section;
        section.setServices(&services);
        section.attach(*from.container);
        QSignalSpy toasts(&section, &BackupSectionState::toast);
        saveDialog.path = home.filePath(name);
        section.exportData();
        section.exportData();  // a second tap while busy starts nothing
        EXPECT_TRUE(spinUntil([&] { return !section.busy(); }));
        EXPECT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts.value(0).value(0).toString(), u8("已导出：") + home.filePath(name));
        return home.filePath(name);
    }

    qint64 addTask(Device &on, const QString &name, const QString &category = QStringLiteral("任务"),
                   std::optional<qint64> id = std::nullopt)
    {
        TasksCompanion task = TasksCompanion::insert(name, TaskSource::other, kNow, kNow.addDays(3),
                                                     TaskStatus::progress, TaskPriority::mid);
        task.category = category;
        if (id)
            task.id = *id;
        return waitFor(on.db.taskDao().insertTask(task));
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(home.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // A ZIP of the entries, written by hand.
    QString writeArchive(const QString &name, const std::vector<std::pair<QString, QByteArray>> &entries)
    {
        QuaZip zip(home.filePath(name));
        EXPECT_TRUE(zip.open(QuaZip::mdCreate));
        for (const auto &[entryName, bytes] : entries) {
            QuaZipFile file(&zip);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(entryName)));
            file.write(bytes);
            file.close();
        }
        zip.close();
        return home.filePath(name);
    }

    QString archiveOf(const QString &name, const QByteArray &document)
    {
        return writeArchive(name, {{QStringLiteral("backup.json"), document},
                                   {QStringLiteral("checksum.txt"),
                                    QCryptographicHash::hash(document, QCryptographicHash::Sha256).toHex()}});
    }

    // Where the clerk picks files from and saves them to, outside every device's home.
    QTemporaryDir home;
    FakeChooser chooser;
    FakeSaveDialog saveDialog;
    FakeClipboard clipboard;
    BackupScreenServices services{chooser, saveDialog, clipboard};
    std::unique_ptr<Device> device;
};

}  // namespace

TEST(BackupImportTexts, shortErrorsDropATypeNameAndKeepSixtyCharacters)
{
    const QString sixtyOne = QString(61, QChar(u'错'));
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {u8("BackupFormatException: 不是有效的备份文件"), u8("不是有效的备份文件")},
        {u8("DeviceError：磁盘已满 "), u8("磁盘已满")},
        {u8("FooException: "), u8("未知错误")},
        {u8("   "), u8("未知错误")},
        {sixtyOne, QString(60, QChar(u'错')) + u8("…")},
        {QString(60, QChar(u'错')), QString(60, QChar(u'错'))},
        {u8("Exception without colon"), u8("Exception without colon")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BackupImportState::shortError(c.in), c.out) << c.in.toStdString();
}

TEST(BackupImportTexts, sizesAndTimesReadAsThePreviewShowsThem)
{
    EXPECT_EQ(BackupImportState::sizeText(1023), u8("1023 B"));
    EXPECT_EQ(BackupImportState::sizeText(1536), u8("1.5 KB"));
    EXPECT_EQ(BackupImportState::sizeText(3 * 1024 * 1024), u8("3.0 MB"));
    const QDateTime local(QDate(2024, 3, 7), QTime(9, 5, 30));
    EXPECT_EQ(BackupImportState::backupTimeText(local.toString(Qt::ISODateWithMs)), u8("2024-03-07 09:05"));
    EXPECT_EQ(BackupImportState::backupTimeText(u8("昨天")), u8("昨天"));
}

TEST_F(BackupWizardTest, emptyUnreadableAndCorruptFilesEndInTheirErrorViews)
{
    const QString folder = home.filePath(QStringLiteral("a-folder.ombak"));
    QDir().mkpath(folder);
    const struct
    {
        QString path;
        QString error;
    } cases[] = {
        {writeFile(QStringLiteral("empty.ombak"), {}), u8("文件为空或不可读，请重选")},
        {home.filePath(QStringLiteral("missing.ombak")), u8("文件为空或不可读，请重选")},
        {folder, u8("文件为空或不可读，请重选")},
        {writeFile(QStringLiteral("noise.ombak"), QByteArray(300, 'x')), u8("备份文件解析失败：")},
        {archiveOf(QStringLiteral("old.ombak"), R"({"formatVersion":2,"data":{}})"), u8("备份文件解析失败：")},
    };
    for (const auto &c : cases) {
        auto wizard = wizardOn(*device);
        open(*wizard, c.path);
        EXPECT_EQ(wizard->stage(), u8("error")) << c.path.toStdString();
        EXPECT_TRUE(wizard->errorText().startsWith(c.error)) << wizard->errorText().toStdString();
        EXPECT_GT(wizard->errorText().size(), c.error.size() - 1);
        EXPECT_EQ(chooser.askedTitle, u8("选择Ombrel备份文件"));
    }
    EXPECT_FALSE(device->prefs.getInt(QString::fromLatin1(BackupService::kLastImportKey)).has_value());
}

TEST_F(BackupWizardTest, aCancelledPickerStaysIdleAndAFailingOneSaysSo)
{
    auto wizard = wizardOn(*device);
    chooser.path.reset();
    wizard->pickFile();
    drainEvents();
    EXPECT_EQ(wizard->stage(), u8("idle"));

    chooser.fails = true;
    wizard->pickFile();
    ASSERT_TRUE(spinUntil([&] { return wizard->stage() == QLatin1String("error"); }));
    EXPECT_EQ(wizard->errorText(), u8("读取文件失败：磁盘无法访问"));
}

TEST_F(BackupWizardTest, thePreviewComparesEachTableAndCountsFromTheDifferencesWithoutCounts)
{
    // Id 1, which the archive's first task has too.
    addTask(*device, u8("本机任务"), QStringLiteral("任务"), 1);
    const QByteArray document =
        R"({"formatVersion":1,"schemaVersion":11,"appVersion":"9.0.0+1",)"
        R"("createdAt":"2024-03-07T09:05:00.000","account":{"name":"小王","userId":0,"guest":true},)"
        R"("data":{"tasks":[{"id":1,"name":"a","deadline":"2024-03-08T00:00:00.000","updatedAt":"2030-01-01T00:00:00.000"},)"
        R"({"id":77,"name":"b","deadline":"2024-03-08T00:00:00.000"}],)"
        R"("moduleItems":[],"attachments":[],"cabinetTags":[{"name":"合同"}],"taskLogs":[],)"
        R"("deletedRecords":[],"kv":{"sync_kv_departments":"[\"办公室\"]"}}})";
    auto wizard = wizardOn(*device);
    open(*wizard, archiveOf(QStringLiteral("counts.ombak"), document));
    ASSERT_EQ(wizard->stage(), u8("preview")) << wizard->errorText().toStdString();

    const QVariantList info = wizard->infoRows();
    ASSERT_EQ(info.size(), 5);
    EXPECT_EQ(info[0].toMap().value("value").toString(), u8("2024-03-07 09:05"));
    EXPECT_EQ(info[1].toMap().value("value").toString(), u8("小王（游客）"));
    EXPECT_EQ(info[3].toMap().value("value").toString(), u8("v11"));
    EXPECT_TRUE(wizard->newerWarning()) << "a newer data version warns";
    EXPECT_EQ(wizard->accountWarning(), u8("备份来自账号「小王」，与当前账号可能不是同一人，导入后数据将混入本机。"));

    const QVariantList rows = wizard->comparisonRows();
    ASSERT_EQ(rows.size(), 10);
    const QVariantMap tasks = rows[0].toMap();
    EXPECT_EQ(tasks.value("title").toString(), u8("任务"));
    EXPECT_EQ(tasks.value("line1").toString(), u8("备份内 2 条 · 本机 1 条")) << "counted from the differences";
    EXPECT_EQ(tasks.value("line2").toString(), u8("新增 1 · 更新 1 · 不变 0 · 仅本机 0"));
    EXPECT_EQ(rows[2].toMap().value("line1").toString(), u8("备份内 0 条 · 本机 0 条 · 文件 0 个 · 0 B"));
    EXPECT_EQ(rows[3].toMap().value("line2").toString(), u8("新增 1 · 更新 0 · 不变 0 · 仅本机 0"));
    EXPECT_EQ(rows[6].toMap().value("title").toString(), u8("配置项"));
    EXPECT_EQ(rows[6].toMap().value("line1").toString(), u8("备份内 1 键 · 其中将变更 1"));

    // The newer data version still imports, and as the preview said.
    importWith(*wizard, 0);
    EXPECT_EQ(wizard->stage(), u8("done"));
    EXPECT_EQ(wizard->doneRows()[1].toMap().value("value").toString(), u8("新增 1 · 更新 1 · 跳过 0"));
}

TEST_F(BackupWizardTest, overwriteIsArmedOnlyByTheTypedWordAndTheWordSurvivesAStrategyChange)
{
    addTask(*device, u8("旧任务"));
    const QString archive = exportFrom(*device, QStringLiteral("self.ombak"));
    auto wizard = wizardOn(*device);
    open(*wizard, archive);
    ASSERT_EQ(wizard->stage(), u8("preview"));
    EXPECT_TRUE(wizard->confirmEnabled()) << "merge needs no word";
    EXPECT_EQ(wizard->confirmLabel(), u8("开始导入"));

    wizard->chooseStrategy(1);
    EXPECT_EQ(wizard->confirmLabel(), u8("清空并导入"));
    const struct
    {
        const char *typed;
        bool armed;
    } cases[] = {{"", false},      {"覆", false},       {"覆盖覆盖", false},
                 {"覆 盖", false}, {"  覆盖 \t", true}, {"覆盖", true}};
    for (const auto &c : cases) {
        wizard->setConfirmText(u8(c.typed));
        EXPECT_EQ(wizard->confirmEnabled(), c.armed) << c.typed;
    }
    wizard->setConfirmText(u8("覆"));
    wizard->startImport();
    EXPECT_EQ(wizard->stage(), u8("preview")) << "a disabled button starts nothing";

    wizard->setConfirmText(u8("覆盖"));
    wizard->chooseStrategy(2);
    wizard->chooseStrategy(1);
    EXPECT_TRUE(wizard->confirmEnabled()) << "back to overwrite, still armed";

    // "重选文件" after a failed overwrite: merge again and the word gone.
    QFile::remove(archive);
    wizard->startImport();
    ASSERT_TRUE(spinUntil([&] { return wizard->stage() == QLatin1String("error"); }));
    EXPECT_TRUE(wizard->errorText().startsWith(u8("导入失败："))) << wizard->errorText().toStdString();
    wizard->reset();
    EXPECT_EQ(wizard->stage(), u8("idle"));
    EXPECT_EQ(wizard->strategy(), 0);
    EXPECT_EQ(wizard->confirmText(), QString());
}

TEST_F(BackupWizardTest, eachStrategyShowsItsCountsAndOnlyAnAccountPushesTheWrittenSettings)
{
    addTask(*device, u8("甲"));
    const qint64 second = addTask(*device, u8("乙"));
    waitFor(device->db.taskDao().saveDepartments({u8("办公室")}));
    const QString archive = exportFrom(*device, QStringLiteral("mine.ombak"));
    waitFor(device->db.taskDao().deleteTask(second));
    addTask(*device, u8("丙"));
    waitFor(device->db.run(
        [](SqlConnection &c) { writeSettingValue(c, QStringLiteral("sync_kv_departments"), QStringLiteral("[]")); }));

    const auto value = [](const QVariantList &rows, int i) { return rows.value(i).toMap().value("value").toString(); };
    const struct
    {
        int strategy;
        const char *word;
        const char *label;
        const char *tasks;
        QStringList pushed;
    } cases[] = {
        {2, "", "仅新增（不动已有）", "新增 1 · 更新 0 · 跳过 1", {}},
        {0, "", "合并（新者胜）", "新增 0 · 更新 0 · 跳过 2", {QStringLiteral("departments")}},
        {1, "覆盖", "覆盖（以备份为准）", "新增 2 · 更新 0 · 跳过 0", {QStringLiteral("departments")}},
    };
    for (const auto &c : cases) {
        if (c.strategy == 0)
            waitFor(device->db.run([](SqlConnection &conn) {
                writeSettingValue(conn, QStringLiteral("sync_kv_departments"), QStringLiteral("[]"));
            }));
        device->pushedKeys.clear();
        auto wizard = wizardOn(*device);
        open(*wizard, archive);
        importWith(*wizard, c.strategy, u8(c.word));
        ASSERT_EQ(wizard->stage(), u8("done")) << c.label << wizard->errorText().toStdString();
        const QVariantList rows = wizard->doneRows();
        ASSERT_EQ(rows.size(), 11);
        EXPECT_EQ(value(rows, 0), u8(c.label));
        EXPECT_EQ(rows[1].toMap().value("label").toString(), u8("任务"));
        EXPECT_EQ(value(rows, 1), u8(c.tasks)) << c.label;
        EXPECT_EQ(rows[7].toMap().value("label").toString(), u8("附件文件恢复"));
        EXPECT_EQ(value(rows, 7), u8("0 个"));
        EXPECT_EQ(value(rows, 8), QStringLiteral("%1 项").arg(c.pushed.size()));
        EXPECT_EQ(rows[9].toMap().value("label").toString(), u8("文件柜文件夹"));
        EXPECT_EQ(rows[10].toMap().value("label").toString(), u8("分类规则"));
        EXPECT_EQ(device->pushedKeys, c.pushed) << c.label;
    }

    // A guest's import writes the settings but pushes nothing.
    Device guest(kNow, true);
    auto wizard = wizardOn(guest);
    open(*wizard, archive);
    importWith(*wizard, 0);
    ASSERT_EQ(wizard->stage(), u8("done"));
    EXPECT_EQ(value(wizard->doneRows(), 8), u8("1 项"));
    EXPECT_TRUE(guest.pushedKeys.isEmpty());
}

TEST_F(BackupWizardTest, theDoneViewListsTheAttachmentFilesThatCouldNotBeRestored)
{
    const QByteArray document = R"({"formatVersion":1,"schemaVersion":10,"data":{"tasks":[],"moduleItems":[],)"
                                R"("attachments":[{"id":3,"name":"照片.png","updatedAt":"2024-05-01T08:00:00.000"}],)"
                                R"("cabinetTags":[],"taskLogs":[],"deletedRecords":[],"kv":{}}})";
    const QString archive = writeArchive(
        QStringLiteral("files.ombak"),
        {{QStringLiteral("backup.json"), document},
         {QStringLiteral("checksum.txt"), QCryptographicHash::hash(document, QCryptographicHash::Sha256).toHex()},
         {QStringLiteral("files/3"), QByteArray(64, 'p')}});
    // Neither the attachment folder nor the store can take a file.
    const QString folder = device->home.filePath(QStringLiteral("documents/attachments"));
    QDir(folder).removeRecursively();
    QDir().mkpath(device->home.filePath(QStringLiteral("documents")));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto wizard = wizardOn(*device);
    open(*wizard, archive);
    importWith(*wizard, 0);
    ASSERT_EQ(wizard->stage(), u8("done")) << wizard->errorText().toStdString();
    EXPECT_EQ(wizard->skippedNotice(), u8("有 1 个附件文件未恢复，对应附件只保留记录"));
    EXPECT_EQ(wizard->skippedLines(), QStringList{u8("附件 3：附件文件夹不可用，文件无法写入")});
    EXPECT_EQ(wizard->doneRows().value(3).toMap().value("value").toString(), u8("新增 1 · 更新 0 · 跳过 0"));
}

TEST_F(BackupWizardTest, aCancelledSaveSaysSoAndTheSuggestedNameCarriesTheTime)
{
    BackupSectionState section;
    section.setServices(&services);
    section.attach(*device->container);
    QSignalSpy toasts(&section, &BackupSectionState::toast);
    saveDialog.path = QString();
    section.exportData();
    ASSERT_TRUE(spinUntil([&] { return !section.busy(); }));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0][0].toString(), u8("已取消导出"));
    EXPECT_EQ(saveDialog.askedName, u8("Ombrel备份-20240515-1000.ombak"));
    EXPECT_EQ(section.exportValue(), u8("全量备份 · 单文件"));

    saveDialog.path = home.filePath(QStringLiteral("no-such-folder/x.ombak"));
    section.exportData();
    ASSERT_TRUE(spinUntil([&] { return !section.busy(); }));
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_TRUE(toasts[1][0].toString().startsWith(u8("导出失败：文件夹不存在：")))
        << toasts[1][0].toString().toStdString();
}

TEST_F(BackupWizardTest, aGuestsBackupRestoresEverythingOnAnotherGuestDevice)
{
    Device first(kNow, true);
    Device second(kNow, true);
    TaskDao &dao = first.db.taskDao();
    const qint64 task = addTask(first, u8("报送材料"), u8("公文"));
    waitFor(dao.softDeleteTask(addTask(first, u8("回收站里的"))));
    waitFor(dao.deleteTask(addTask(first, u8("删掉的"))));
    waitFor(first.db.run([task](SqlConnection &c) {
        insertRow(c, TaskLogsCompanion::insert(task, LogType::feedback, QStringLiteral("已电话通知")));
    }));
    waitFor(
        dao.insertModuleItem(ModuleItemsCompanion::insert(WorkModule::meeting, u8("周例会"), kNow, TaskStatus::done)));
    const QString files = first.home.filePath(QStringLiteral("documents/attachments"));
    QDir().mkpath(files);
    QFile picture(files + QStringLiteral("/a1.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(QByteArray(4000, 'p'));
    picture.close();
    AttachmentsCompanion attachment = AttachmentsCompanion::insert(u8("现场.png"), picture.fileName());
    attachment.taskId = task;
    attachment.isImage = true;
    const qint64 attachmentId = waitFor(dao.insertAttachment(attachment));
    AttachmentsCompanion cabinet = AttachmentsCompanion::insert(u8("合同.pdf"), QString());
    cabinet.folderId = QStringLiteral("cabinet-root");
    waitFor(dao.insertAttachment(cabinet));
    waitFor(dao.addCabinetTag(u8("合同")));
    waitFor(dao.saveDepartments({u8("办公室"), u8("财务科")}));
    waitFor(first.db.run([](SqlConnection &c) {
        writeSettingValue(c, QStringLiteral("sync_kv_user_profile"), QStringLiteral(R"({"name":"游客"})"));
    }));

    const QString archive = exportFrom(first, QStringLiteral("guest.ombak"));
    // The file must come back from the archive, not from where it lay.
    ASSERT_TRUE(QFile::remove(picture.fileName()));

    auto wizard = wizardOn(second);
    open(*wizard, archive);
    ASSERT_EQ(wizard->stage(), u8("preview")) << wizard->errorText().toStdString();
    EXPECT_EQ(wizard->accountWarning(), QString()) << "two guests are the same kind of owner";
    importWith(*wizard, 0);
    ASSERT_EQ(wizard->stage(), u8("done")) << wizard->errorText().toStdString();
    EXPECT_TRUE(wizard->skippedNotice().isEmpty());
    EXPECT_TRUE(second.pushedKeys.isEmpty());

    const auto everything = [](AppDatabase &db) {
        return waitFor(db.run([](SqlConnection &c) {
            QStringList all;
            all << encodeTasks(selectRows<TasksTable>(c, QStringLiteral("ORDER BY id")));
            for (const auto &[id, text] :
                 encodeModuleItems(selectRows<ModuleItemsTable>(c, QStringLiteral("ORDER BY id"))).asKeyValueRange())
                all << id + text;
            for (const Attachment &row : selectRows<AttachmentsTable>(c, QStringLiteral("ORDER BY id")))
                all << QStringLiteral("%1|%2|%3|%4")
                           .arg(row.id())
                           .arg(row.name(), row.folderId().value_or(QString()),
                                QString::number(row.taskId().value_or(0)));
            for (const TaskLog &log : selectRows<TaskLogsTable>(c, QStringLiteral("ORDER BY id")))
                all << log.content();
            for (const CabinetTag &tag : selectRows<CabinetTagsTable>(c, QStringLiteral("ORDER BY name")))
                all << tag.name();
            for (const DeletedRecord &record : selectRows<DeletedRecordsTable>(c, QStringLiteral("ORDER BY id")))
                all << record.kind() + QString::number(record.remoteId());
            for (const AppSetting &setting :
                 selectRows<AppSettingsTable>(c, QStringLiteral("WHERE key LIKE 'sync_kv_%' ORDER BY key")))
                all << setting.key() + QLatin1Char('=') + setting.value();
            return all;
        }));
    };
    const QStringList expected = everything(first.db);
    // Tasks, module records, two attachments, a log, a tag, a tombstone and two documents.
    EXPECT_EQ(expected.size(), 9) << expected.join('\n').toStdString();
    EXPECT_EQ(everything(second.db), expected);

    const Attachment restored = waitFor(second.db.taskDao().getAttachment(attachmentId)).value();
    QFile back(restored.path());
    ASSERT_TRUE(back.open(QIODevice::ReadOnly)) << restored.path().toStdString();
    EXPECT_TRUE(back.readAll() == QByteArray(4000, 'p'));
}

TEST_F(BackupWizardTest, aClerkMovingToANewMachineGetsTheDutyRosterBack)
{
    DutyRosterStore &roster = device->container->calendar().dutyRosterProvider();
    ASSERT_FALSE(roster.addMember(u8("王芳"), false));
    ASSERT_FALSE(roster.addMember(u8("李强"), false));
    ASSERT_FALSE(roster.checkin(kNow.date(), roster.value().config.members.front().id));
    const QString archive = exportFrom(*device, QStringLiteral("roster.ombak"));

    Device fresh(kNow, false);
    auto wizard = wizardOn(fresh);
    open(*wizard, archive);
    ASSERT_EQ(wizard->stage(), u8("preview")) << wizard->errorText().toStdString();
    importWith(*wizard, 0);
    ASSERT_EQ(wizard->stage(), u8("done")) << wizard->errorText().toStdString();
    const QVariantMap last = wizard->doneRows().back().toMap();
    EXPECT_EQ(last.value("label").toString(), u8("值班排班"));
    EXPECT_EQ(last.value("value").toString(), u8("已恢复（2 人）"));
    EXPECT_EQ(fresh.container->calendar().dutyRosterProvider().value(), roster.value());
}

TEST_F(BackupWizardTest, thePreviewCountsFoldersRulesAndTheRosterAndSaysWhatOverwriteDoesToTheRoster)
{
    DutyRosterStore &roster = device->container->calendar().dutyRosterProvider();
    ASSERT_FALSE(roster.addMember(u8("本机值班员"), false));
    const QByteArray good = R"({"v":1,"config":{"members":[{"id":"m1","name":"王芳"},{"id":"m2","name":"李强"}],)"
                            R"("anchor":"2024-05-06","selfId":"m1"},"absences":[],"swaps":[],"checkins":[]})";
    const QByteArray newer = R"({"v":99,"config":{"members":[{"id":"m1","name":"王芳"}],"anchor":"2024-05-06",)"
                             R"("selfId":""},"absences":[],"swaps":[],"checkins":[]})";
    const QString misshapen = u8("备份中这一部分格式不对，将跳过（其余数据照常导入）");
    const QString keeps = u8("备份中没有可用的值班排班，覆盖后保留本机排班（1 人）");
    const struct
    {
        const char *what;
        QByteArray later;
        QStringList folders, rules, duty;
        QString notice;
    } cases[] = {
        {"a roster given twice, a folder and a rule of each kind",
         R"("folders":[{"id":"fl-1","parentId":null,"name":"公文"},{"id":"fl-2","parentId":5,"name":"坏"}],)"
         R"("categoryRules":[{"id":"r1","kw":"发文","cat":"公文"},{"id":"r2","kw":"会\u202E议","cat":"会议"}],)"
         R"("dutyRoster":[)"
             + good + "," + good + "]",
         {u8("备份内 2 个 · 本机 0 个"), u8("新增 1 · 已有 0（不改动） · 仅本机 0 · 无效或重复 1（将跳过）")},
         {u8("备份内 2 条 · 本机 0 条"), u8("新增 1 · 已有 0 · 无效或重复 1（将跳过）")},
         {u8("备份内 2 人 · 本机 1 人"),
          u8("合并、跳过：保留本机排班 · 覆盖：以备份排班替换本机排班 · 多余的排班记录 1 份（将跳过）")},
         u8("覆盖还会以备份中的值班排班（2 人）替换本机现有排班（1 人）")},
        {"a roster of version 99",
         R"("dutyRoster":[)" + newer + "]",
         {u8("备份内 0 个 · 本机 0 个"), u8("新增 0 · 已有 0（不改动） · 仅本机 0")},
         {u8("备份内 0 条 · 本机 0 条"), u8("新增 0 · 已有 0")},
         {u8("备份内排班不可用 · 本机 1 人"), u8("备份中的排班不合规（排班数据版本不受支持），将跳过")},
         keeps},
        {"sections that are no lists",
         R"("folders":{},"categoryRules":{"kw":"发文"},"dutyRoster":{"v":1})",
         {misshapen, QString()},
         {misshapen, QString()},
         {misshapen, u8("本机 1 人，不改动")},
         keeps},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray document =
            R"({"formatVersion":1,"schemaVersion":10,"data":{"tasks":[],"moduleItems":[],"attachments":[],)"
            R"("cabinetTags":[],"taskLogs":[],"deletedRecords":[],"kv":{},)"
            + c.later + "}}";
        auto wizard = wizardOn(*device);
        open(*wizard, archiveOf(QStringLiteral("later%1.ombak").arg(++n), document));
        ASSERT_EQ(wizard->stage(), u8("preview")) << wizard->errorText().toStdString();
        const QVariantList rows = wizard->comparisonRows();
        ASSERT_EQ(rows.size(), 10);
        const auto lines = [&rows](int i) {
            const QVariantMap row = rows[i].toMap();
            return QStringList{row.value("line1").toString(), row.value("line2").toString()};
        };
        EXPECT_EQ(rows[7].toMap().value("title").toString(), u8("文件柜文件夹"));
        EXPECT_EQ(lines(7), c.folders);
        EXPECT_EQ(rows[8].toMap().value("title").toString(), u8("分类规则"));
        EXPECT_EQ(lines(8), c.rules);
        EXPECT_EQ(rows[9].toMap().value("title").toString(), u8("值班排班"));
        EXPECT_EQ(lines(9), c.duty);
        EXPECT_EQ(wizard->overwriteRosterNotice(), c.notice);
    }

    // The overwrite does what its notice said; the done view names the record it skipped.
    auto wizard = wizardOn(*device);
    open(*wizard, home.filePath(QStringLiteral("later1.ombak")));
    importWith(*wizard, 1, u8("覆盖"));
    ASSERT_EQ(wizard->stage(), u8("done")) << wizard->errorText().toStdString();
    const QVariantMap last = wizard->doneRows().back().toMap();
    EXPECT_EQ(last.value("label").toString(), u8("值班排班"));
    EXPECT_EQ(last.value("value").toString(), u8("已恢复（2 人） · 多余的排班记录 1 份已跳过"));
    ASSERT_EQ(roster.value().config.members.size(), 2);
    EXPECT_EQ(roster.value().config.members[0].name, u8("王芳"));

    // Sections that are no lists are named as skipped once the rest is in.
    wizard = wizardOn(*device);
    open(*wizard, home.filePath(QStringLiteral("later3.ombak")));
    importWith(*wizard, 0);
    ASSERT_EQ(wizard->stage(), u8("done")) << wizard->errorText().toStdString();
    const QVariantList done = wizard->doneRows();
    QStringList later;
    for (qsizetype i = done.size() - 3; i < done.size(); ++i)
        later << done[i].toMap().value("label").toString() + QLatin1Char('=')
                     + done[i].toMap().value("value").toString();
    EXPECT_EQ(later, (QStringList{u8("文件柜文件夹=备份中这一部分格式不对，已跳过"),
                                  u8("分类规则=备份中这一部分格式不对，已跳过"),
                                  u8("值班排班=备份中这一部分格式不对，已跳过")}));
}
