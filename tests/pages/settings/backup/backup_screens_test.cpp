// Drives the real backup and data screens over a container that talks to the stand-in service
// on loopback: the import wizard from the file to the counts (the overwrite button armed only
// by the typed word), the desktop import dialog, the bulk cleanup dialog, the agent keys
// dialog, the installer space and the sync status sheet. Also renders them for the gallery.
#include "pages/settings/settings_scene.h"
#include "support/qt_test_main.h"
#include "support/utf8_text.h"
#include "support/fake_device_services.h"

#include "core/backup/backup_service.h"
#include "core/calendar/duty_roster_store.h"
#include "core/db/task_dao.h"
#include "core/platform/app_paths.h"
#include "core/platform/clipboard.h"
#include "core/platform/file_save_dialog.h"
#include "core/platform/ready_future.h"
#include "core/sync/sync_status.h"
#include "pages/settings/backup/backup_screen_services.h"

#include <QFile>
#include <QFileInfo>

namespace {

class FixedChooser final : public BackupPathChooser
{
public:
    QFuture<std::optional<QString>> chooseOpenPath(const QString &) override { return readyFuture(path); }
    std::optional<QString> path;
};

class NoSaveDialog final : public FileSaveDialog
{
public:
    QFuture<std::optional<QString>> chooseSavePath(const QString &, const QString &) override
    {
        return readyFuture(std::optional<QString>());
    }
};

// A save dialog that answers with one path.
class PathSaveDialog final : public FileSaveDialog
{
public:
    QFuture<std::optional<QString>> chooseSavePath(const QString &, const QString &) override
    {
        return readyFuture(std::optional<QString>(path));
    }
    QString path;
};

// The screen's fakes for the dialogs and the clipboard.
struct Fakes
{
    FixedChooser chooser;
    NoSaveDialog saveDialog;
    FakeClipboard clipboard;
    BackupScreenServices services{chooser, saveDialog, clipboard};
};

// Some data of every kind, and an archive of it in the test's home.
QString seedAndExport(SettingsScene &scene)
{
    TaskDao &dao = scene.db.taskDao();
    const QDateTime now = scene.clock.now();
    for (const char *name : {"报送季度材料", "筹备周例会", "整理合同", "走访企业"}) {
        TasksCompanion task = TasksCompanion::insert(u8(name), TaskSource::other, now, now.addDays(3),
                                                     TaskStatus::progress, TaskPriority::mid);
        task.category = u8("公文");
        waitFor(dao.insertTask(task));
    }
    waitFor(
        dao.insertModuleItem(ModuleItemsCompanion::insert(WorkModule::meeting, u8("周例会"), now, TaskStatus::done)));
    waitFor(dao.addCabinetTag(u8("合同")));
    waitFor(dao.saveDepartments({u8("办公室"), u8("财务科")}));
    DutyRosterStore &roster = scene.container->calendar().dutyRosterProvider();
    for (const char *name : {"王芳", "李强"})
        roster.addMember(u8(name), false);
    const ExportOutcome outcome = waitFor(scene.container->backups().backupServiceProvider().exportAll());
    const QString kept = scene.home.filePath(QStringLiteral("kept.ombak"));
    QFile::copy(outcome.archivePath, kept);
    return kept;
}

void useFakes(QQuickItem *page, const char *stateProperty, Fakes &fakes)
{
    QObject *state = page->property(stateProperty).value<QObject *>();
    QVERIFY(state);
    state->setProperty("services", QVariant::fromValue(&fakes.services));
}

void putPackage(const QString &name, qint64 size)
{
    QDir().mkpath(AppPaths::tempDir());
    QFile file(AppPaths::tempDir() + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'z'));
}

}  // namespace

class BackupScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void theWizardGoesFromTheFileToTheCountsAndOverwriteWaitsForTheWord()
    {
        SettingsScene scene(400, 860);
        QVERIFY(scene.signIn());
        const QString archive = seedAndExport(scene);
        Fakes fakes;
        fakes.chooser.path = archive;
        QVERIFY(scene.load(QStringLiteral("settings/backup/BackupImportPage.qml")));
        useFakes(scene.page(), "importState", fakes);
        QVERIFY(scene.item(QStringLiteral("backup-import-idle")));

        QVERIFY(scene.click(QStringLiteral("backup-import-pick")));
        QTRY_VERIFY(scene.item(QStringLiteral("backup-import-preview")));
        QCOMPARE(scene.item(QStringLiteral("backup-import-compare-0"))->property("line1").toString(),
                 u8("备份内 4 条 · 本机 4 条"));

        QVERIFY(scene.click(QStringLiteral("backup-strategy-overwrite")));
        QVERIFY(scene.item(QStringLiteral("backup-import-confirm-field")));
        QCOMPARE(scene.text(QStringLiteral("backup-import-confirm")), QString());  // a button, not a text
        QCOMPARE(scene.item(QStringLiteral("backup-import-confirm"))->property("label").toString(), u8("清空并导入"));
        QVERIFY(!scene.item(QStringLiteral("backup-import-confirm"))->isEnabled());
        QVERIFY(scene.click(QStringLiteral("backup-import-confirm")));
        QVERIFY(scene.item(QStringLiteral("backup-import-preview")));
        QVERIFY(scene.type(QStringLiteral("backup-import-confirm-field"), u8(" 覆盖 ")));
        QTRY_VERIFY(scene.item(QStringLiteral("backup-import-confirm"))->isEnabled());

        QVERIFY(scene.click(QStringLiteral("backup-import-confirm")));
        QTRY_VERIFY_WITH_TIMEOUT(scene.item(QStringLiteral("backup-import-done")), 10000);
        QCOMPARE(scene.item(QStringLiteral("backup-import-done-0"))->property("value").toString(),
                 u8("覆盖（以备份为准）"));
        QCOMPARE(scene.item(QStringLiteral("backup-import-done-1"))->property("value").toString(),
                 u8("新增 4 · 更新 0 · 跳过 0"));
        QCOMPARE(scene.item(QStringLiteral("backup-import-done-11"))->property("label").toString(), u8("值班排班"));
        QCOMPARE(scene.item(QStringLiteral("backup-import-done-11"))->property("value").toString(),
                 u8("已恢复（2 人）"));
    }

    void anEmptyFileEndsInTheErrorViewAndRepickingStartsOver()
    {
        SettingsScene scene(400, 860);
        QVERIFY(scene.enterAsGuest());
        Fakes fakes;
        fakes.chooser.path = scene.home.filePath(QStringLiteral("empty.ombak"));
        QFile(*fakes.chooser.path).open(QIODevice::WriteOnly);
        QVERIFY(scene.load(QStringLiteral("settings/backup/BackupImportPage.qml")));
        useFakes(scene.page(), "importState", fakes);
        QVERIFY(scene.click(QStringLiteral("backup-import-pick")));
        QTRY_VERIFY(scene.item(QStringLiteral("backup-import-error")));
        QCOMPARE(scene.item(QStringLiteral("backup-import-error-card"))->property("text").toString(),
                 u8("文件为空或不可读，请重选"));
        QVERIFY(scene.click(QStringLiteral("backup-import-repick")));
        QTRY_VERIFY(scene.item(QStringLiteral("backup-import-idle")));
    }

    void theCleanupDialogTakesTwoStepsAndTheTypedWord()
    {
        SettingsScene scene(400, 860);
        QVERIFY(scene.signIn());
        seedAndExport(scene);
        QVERIFY(scene.load(QStringLiteral("settings/data/DataManagementPage.qml")));
        QVERIFY(scene.click(QStringLiteral("data-cleanup-row")));
        QTRY_VERIFY(scene.item(QStringLiteral("data-cleanup-dialog")));
        QTRY_COMPARE(scene.text(QStringLiteral("data-cleanup-count")),
                     u8("将清空 4 项任务（软删进回收站，30 天内可恢复）"));
        QVERIFY(scene.click(QStringLiteral("data-cleanup-next")));
        QTRY_VERIFY(scene.item(QStringLiteral("data-cleanup-confirm-field")));
        QVERIFY(!scene.item(QStringLiteral("data-cleanup-execute"))->isEnabled());
        QVERIFY(scene.type(QStringLiteral("data-cleanup-confirm-field"), u8("清空")));
        QTRY_VERIFY(scene.item(QStringLiteral("data-cleanup-execute"))->isEnabled());
        QVERIFY(scene.click(QStringLiteral("data-cleanup-execute")));
        QTRY_VERIFY(!scene.item(QStringLiteral("data-cleanup-dialog")));
        QTRY_COMPARE(scene.toastText(), u8("已将 4 项任务移入回收站，30 天内可在回收站恢复"));
    }

    void theSyncRowOpensTheSheetWithTheBadgeText()
    {
        SettingsScene scene(400, 860);
        QVERIFY(scene.enterAsGuest());
        QVERIFY(scene.load(QStringLiteral("settings/data/DataManagementPage.qml")));
        QVERIFY(scene.click(QStringLiteral("data-sync-row")));
        QTRY_VERIFY(scene.item(QStringLiteral("sync-status-sheet")));
        QVERIFY2(!scene.item(QStringLiteral("sync-badge-text")), "it would only repeat the pill");
        QCOMPARE(scene.text(QStringLiteral("sync-phase-text")), u8("本地模式"));
        QCOMPARE(scene.item(QStringLiteral("sync-row-account"))->property("value").toString(),
                 u8("未登录（游客数据仅存本机）"));
        QVERIFY(scene.item(QStringLiteral("sync-sign-in-button")));
        QVERIFY(!scene.item(QStringLiteral("sync-row-upload")));
    }

    // The desktop has no 我的 tab: its data page exports beside the import, and the import
    // page names the export of the layout in use.
    void theDesktopDataPageExportsBesideTheImportAndTheHintNamesThatPlace()
    {
        SettingsScene scene(1280, 800);
        QVERIFY(scene.signIn());
        seedAndExport(scene);
        QVERIFY(scene.loadDesktopHub());
        QVERIFY(scene.click(QStringLiteral("settings-group-data")));
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-export-entry")));
        QVERIFY(scene.top(QStringLiteral("desktop-export-entry")) < scene.top(QStringLiteral("desktop-import-entry")));
        QCOMPARE(scene.item(QStringLiteral("desktop-export-entry"))->property("title").toString(), u8("导出备份文件"));
        QVERIFY(scene.shot(QStringLiteral("data_backup_section_1280_light.png")));

        PathSaveDialog saveDialog;
        saveDialog.path = scene.home.filePath(QStringLiteral("desk.ombak"));
        FixedChooser chooser;
        FakeClipboard clipboard;
        BackupScreenServices services{chooser, saveDialog, clipboard};
        QQuickItem *row = scene.item(QStringLiteral("desktop-export-entry"))->parentItem();
        QObject *exportState = row->property("exportState").value<QObject *>();
        QVERIFY(exportState);
        exportState->setProperty("services", QVariant::fromValue(&services));
        QVERIFY(scene.click(QStringLiteral("desktop-export-entry")));
        QTRY_COMPARE_WITH_TIMEOUT(scene.toastText(), u8("已导出：") + saveDialog.path, 10000);
        QVERIFY(QFileInfo(saveDialog.path).size() > 0);

        QVERIFY(scene.click(QStringLiteral("desktop-import-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("backup-import-hint")));
        QCOMPARE(
            scene.text(QStringLiteral("backup-import-hint")),
            u8("备份文件由「设置 → 数据管理 → 导出备份文件」生成（.ombak 单文件），\n适合同账号设备之间的数据迁移。"));
    }

    // In the desktop's import dialog of a 1366 x 768 window the counts are taller than the
    // dialog: the done view brings "完成" into view whole.
    void theDoneViewOfTheDesktopImportShowsItsFinishButtonWhole()
    {
        SettingsScene scene(1366, 768);
        QVERIFY(scene.signIn());
        const QString archive = seedAndExport(scene);
        QVERIFY(scene.loadDesktopHub());
        QVERIFY(scene.click(QStringLiteral("settings-group-data")));
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-import-entry")));
        QVERIFY(scene.click(QStringLiteral("desktop-import-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("backup-import-page")));
        Fakes fakes;
        fakes.chooser.path = archive;
        useFakes(scene.item(QStringLiteral("backup-import-page")), "importState", fakes);
        QVERIFY(scene.click(QStringLiteral("backup-import-pick")));
        QTRY_VERIFY(scene.item(QStringLiteral("backup-import-preview")));
        QVERIFY(scene.click(QStringLiteral("backup-import-confirm")));
        QTRY_VERIFY_WITH_TIMEOUT(scene.item(QStringLiteral("backup-import-done")), 10000);
        QQuickItem *finish = scene.item(QStringLiteral("backup-import-finish"));
        QQuickItem *view = scene.item(QStringLiteral("backup-import-scroll"));
        QVERIFY(finish && view);
        const auto shownWhole = [&] {
            const QRectF box = finish->mapRectToItem(view, finish->boundingRect());
            return box.top() >= -0.5 && box.bottom() <= view->height() + 0.5
                   && QRectF(0, 0, 1366, 768).contains(finish->mapRectToScene(finish->boundingRect()));
        };
        QTRY_VERIFY(shownWhole());
        QVERIFY(scene.shot(QStringLiteral("backup_import_done_dialog_1366x768")));
        QVERIFY(scene.click(QStringLiteral("backup-import-finish")));
        QTRY_VERIFY(!scene.item(QStringLiteral("backup-import-page")));
    }

    void thePhoneImportPageNamesTheProfileTabsExport()
    {
        SettingsScene scene(400, 860);
        QVERIFY(scene.enterAsGuest());
        QVERIFY(scene.load(QStringLiteral("settings/backup/BackupImportPage.qml")));
        QCOMPARE(scene.text(QStringLiteral("backup-import-hint")),
                 u8("备份文件由「我的 → 导出数据」生成（.ombak 单文件），\n适合同账号设备之间的数据迁移。"));
    }

    void gallery_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        for (const int width : {400, 1280}) {
            for (const bool dark : {false, true})
                QTest::addRow("%d-%s", width, dark ? "dark" : "light") << width << dark;
        }
    }

    void gallery()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        const QString suffix =
            QStringLiteral("_%1_%2.png").arg(width).arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        const int height = width == 400 ? 860 : 800;
        {
            SettingsScene scene(width, height, dark);
            QVERIFY(scene.signIn());
            const QString archive = seedAndExport(scene);
            Fakes fakes;
            fakes.chooser.path = archive;
            QVERIFY(scene.load(QStringLiteral("settings/backup/BackupImportPage.qml")));
            useFakes(scene.page(), "importState", fakes);
            QVERIFY(scene.shot(QStringLiteral("backup_import_idle") + suffix));
            QVERIFY(scene.click(QStringLiteral("backup-import-pick")));
            QTRY_VERIFY(scene.item(QStringLiteral("backup-import-preview")));
            QVERIFY(scene.shot(QStringLiteral("backup_import_preview") + suffix));
            QVERIFY(scene.click(QStringLiteral("backup-strategy-overwrite")));
            QVERIFY(scene.type(QStringLiteral("backup-import-confirm-field"), u8("覆盖")));
            QVERIFY(scene.shot(QStringLiteral("backup_import_overwrite") + suffix));
            QVERIFY(scene.click(QStringLiteral("backup-import-confirm")));
            QTRY_VERIFY_WITH_TIMEOUT(scene.item(QStringLiteral("backup-import-done")), 10000);
            QVERIFY(scene.shot(QStringLiteral("backup_import_done") + suffix));
        }
        {
            SettingsScene scene(width, height, dark);
            Fakes fakes;
            fakes.chooser.path = scene.home.filePath(QStringLiteral("noise.ombak"));
            QFile noise(*fakes.chooser.path);
            QVERIFY(noise.open(QIODevice::WriteOnly));
            noise.write(QByteArray(100, 'x'));
            noise.close();
            QVERIFY(scene.load(QStringLiteral("settings/backup/BackupImportPage.qml")));
            useFakes(scene.page(), "importState", fakes);
            QVERIFY(scene.click(QStringLiteral("backup-import-pick")));
            QTRY_VERIFY(scene.item(QStringLiteral("backup-import-error")));
            QVERIFY(scene.shot(QStringLiteral("backup_import_error") + suffix));
        }
        {
            SettingsScene scene(width, height, dark);
            QVERIFY(scene.signIn());
            seedAndExport(scene);
            putPackage(QStringLiteral("ombrel-update-v2.3.0-b120.zip"), 48 * 1024 * 1024);
            putPackage(QStringLiteral("ombrel-update-v2.4.0-b130.zip.part"), 7 * 1024 * 1024);
            QVERIFY(scene.load(QStringLiteral("settings/data/DataManagementPage.qml"),
                               {{QStringLiteral("showImport"), true}}));
            QTRY_VERIFY(scene.item(QStringLiteral("pkg-tile-ombrel-update-v2.3.0-b120.zip")));
            QVERIFY(scene.shot(QStringLiteral("data_sections") + suffix));
            QVERIFY(scene.click(QStringLiteral("data-cleanup-row")));
            QTRY_VERIFY(scene.item(QStringLiteral("data-cleanup-dialog")));
            QTRY_COMPARE(scene.text(QStringLiteral("data-cleanup-count")),
                         u8("将清空 4 项任务（软删进回收站，30 天内可恢复）"));
            QVERIFY(scene.shot(QStringLiteral("data_cleanup_choose") + suffix));
            QVERIFY(scene.click(QStringLiteral("data-cleanup-next")));
            QVERIFY(scene.type(QStringLiteral("data-cleanup-confirm-field"), u8("清空")));
            QVERIFY(scene.shot(QStringLiteral("data_cleanup_confirm") + suffix));
        }
        {
            SettingsScene scene(width, height, dark);
            QVERIFY(scene.signIn());
            QVERIFY(scene.load(QStringLiteral("settings/data/DataManagementPage.qml"),
                               {{QStringLiteral("showImport"), true}}));
            QVERIFY(scene.click(QStringLiteral("desktop-import-entry")));
            QTRY_VERIFY(scene.item(QStringLiteral("backup-import-dialog")));
            QVERIFY(scene.shot(QStringLiteral("backup_import_dialog") + suffix));
        }
        {
            SettingsScene scene(width, height, dark);
            QVERIFY(scene.signIn());
            scene.container->sync().syncStatusProvider()->setState(
                SyncStatus{SyncPhase::synced, 0, QDateTime(QDate(2026, 3, 2), QTime(9, 12)), std::nullopt, 0});
            QVERIFY(scene.load(QStringLiteral("settings/data/DataManagementPage.qml")));
            QVERIFY(scene.click(QStringLiteral("data-sync-row")));
            QTRY_VERIFY(scene.item(QStringLiteral("sync-status-sheet")));
            QTRY_COMPARE(scene.text(QStringLiteral("sync-badge-text")), u8("已同步 09:12"));
            QVERIFY(scene.shot(QStringLiteral("sync_sheet_account") + suffix));
        }
        {
            SettingsScene scene(width, height, dark);
            QVERIFY(scene.enterAsGuest());
            QVERIFY(scene.load(QStringLiteral("settings/data/DataManagementPage.qml")));
            QVERIFY(scene.click(QStringLiteral("data-sync-row")));
            QTRY_VERIFY(scene.item(QStringLiteral("sync-status-sheet")));
            QVERIFY(scene.shot(QStringLiteral("sync_sheet_guest") + suffix));
        }
        {
            SettingsScene scene(width, height, dark);
            QVERIFY(scene.signIn());
            QVERIFY(scene.load(QStringLiteral("settings/general/GeneralPage.qml")));
            QVERIFY(scene.click(QStringLiteral("agent-access-row")));
            QTRY_VERIFY(scene.item(QStringLiteral("agent-keys-dialog")));
            Fakes fakes;
            useFakes(scene.item(QStringLiteral("agent-keys-dialog")), "keys", fakes);
            QTRY_VERIFY(scene.item(QStringLiteral("agent-keys-empty")));
            QVERIFY(scene.click(QStringLiteral("agent-keys-new")));
            QVERIFY(scene.type(QStringLiteral("agent-keys-name"), u8("我的 Vantor")));
            QVERIFY(scene.click(QStringLiteral("agent-keys-cat-会议")));
            QVERIFY(scene.shot(QStringLiteral("agent_keys_create") + suffix));
            QVERIFY(scene.click(QStringLiteral("agent-keys-generate")));
            QTRY_VERIFY(scene.item(QStringLiteral("agent-keys-plain")));
            QVERIFY(scene.shot(QStringLiteral("agent_keys_plain") + suffix));
            QVERIFY(scene.click(QStringLiteral("agent-keys-copy")));
            QTRY_COMPARE(scene.toastText(), u8("Key 已复制"));
            QVERIFY(!fakes.clipboard.text.isEmpty());
            QVERIFY(scene.click(QStringLiteral("agent-keys-saved")));
            QTRY_VERIFY(scene.item(QStringLiteral("agent-keys-list")));
            QTRY_VERIFY(!scene.item(QStringLiteral("agent-keys-empty")));
            QVERIFY(scene.shot(QStringLiteral("agent_keys_list") + suffix));
        }
    }
};

LEDRA_QTEST_MAIN(BackupScreensTest)
#include "backup_screens_test.moc"
