// The desktop settings' dialogs over the window at 1440 x 900 (and 1366 x 768): a dialog opened from a settings
// group's dialog takes Escape first and leaves the group's dialog working under it, and goes
// with the group's dialog when that one closes another way; the backup import's dialog closes
// on Escape at every step of the wizard but while it imports, when Escape does nothing, and
// its own buttons keep working after an Escape.
#include "settings_scene.h"
#include "support/qt_test_main.h"
#include "support/utf8_text.h"

#include "core/backup/backup_service.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/clipboard.h"
#include "core/platform/file_save_dialog.h"
#include "core/platform/ready_future.h"
#include "design_system/window_layers.h"
#include "pages/settings/backup/backup_screen_services.h"
#include "support/fake_device_services.h"

#include <QFile>
#include <QSemaphore>

namespace {

class LayersChooser final : public BackupPathChooser
{
public:
    QFuture<std::optional<QString>> chooseOpenPath(const QString &) override { return readyFuture(path); }
    std::optional<QString> path;
};

class LayersNoSave final : public FileSaveDialog
{
public:
    QFuture<std::optional<QString>> chooseSavePath(const QString &, const QString &) override
    {
        return readyFuture(std::optional<QString>());
    }
};

// The wizard's dialogs and clipboard, faked.
struct LayersFakes
{
    LayersChooser chooser;
    LayersNoSave saveDialog;
    FakeClipboard clipboard;
    BackupScreenServices services{chooser, saveDialog, clipboard};
};

// A few tasks, and an archive of them in the test's home.
QString layersArchive(SettingsScene &scene)
{
    const QDateTime now = scene.clock.now();
    for (const char *name : {"报送季度材料", "筹备周例会"}) {
        waitFor(scene.db.taskDao().insertTask(TasksCompanion::insert(u8(name), TaskSource::other, now, now.addDays(3),
                                                                     TaskStatus::progress, TaskPriority::mid)));
    }
    const ExportOutcome outcome = waitFor(scene.container->backups().backupServiceProvider().exportAll());
    const QString kept = scene.home.filePath(QStringLiteral("layers.ombak"));
    QFile::copy(outcome.archivePath, kept);
    return kept;
}

// Holds the database's worker until released (or until it goes), so that an import that has
// started stays at its "正在导入…" step meanwhile.
class WorkerHold
{
public:
    explicit WorkerHold(AppDatabase &db)
    {
        db.run<int>([gate = m_gate](SqlConnection &) {
            gate->acquire();
            return 0;
        });
    }
    ~WorkerHold() { release(); }
    void release()
    {
        if (!m_released)
            m_gate->release();
        m_released = true;
    }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    bool m_released = false;
};

// The desktop settings at 1440 x 900, signed in, with the group of that name open as a dialog.
bool openGroup(SettingsScene &scene, const QString &group, const QString &entry)
{
    return scene.signIn() && scene.loadDesktopHub() && scene.click(group) && scene.waitShown(entry);
}

bool focusInside(SettingsScene &scene, const QString &name)
{
    QQuickItem *layer = scene.item(name);
    QQuickItem *focused = scene.window.activeFocusItem();
    return layer && focused && (focused == layer || layer->isAncestorOf(focused));
}

// Whether the focus lies in the window's layer that holds the named item.
bool focusInLayerOf(SettingsScene &scene, const QString &name)
{
    QQuickItem *layer = scene.item(name);
    while (layer && layer->parentItem() && layer->parentItem() != scene.window.contentItem())
        layer = layer->parentItem();
    QQuickItem *focused = scene.window.activeFocusItem();
    return layer && focused && (focused == layer || layer->isAncestorOf(focused));
}

}  // namespace

class SettingsDialogLayersTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void aDialogFromAGroupsDialogTakesEscapeAndGoesWithIt_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("sync status") << "settings-group-data"
                                     << "data-sync-row"
                                     << "sync-status-sheet";
        QTest::newRow("bulk cleanup") << "settings-group-data"
                                      << "data-cleanup-row"
                                      << "data-cleanup-dialog";
        QTest::newRow("backup import") << "settings-group-data"
                                       << "desktop-import-entry"
                                       << "backup-import-dialog";
        QTest::newRow("accent") << "settings-group-general"
                                << "settings-accent-row"
                                << "accent-picker-sheet";
        QTest::newRow("agent keys") << "settings-group-general"
                                    << "agent-access-row"
                                    << "agent-keys-dialog";
        QTest::newRow("password") << "settings-group-account"
                                  << "account-password-row"
                                  << "settings-password-dialog";
        QTest::newRow("phone") << "settings-group-account"
                               << "account-phone-row"
                               << "settings-phone-dialog";
        QTest::newRow("account deletion") << "settings-group-account"
                                          << "account-delete-link"
                                          << "delete-account-dialog";
        QTest::newRow("sign-out question") << "settings-group-account"
                                           << "account-logout-btn"
                                           << "logout-confirm-dialog";
    }

    void aDialogFromAGroupsDialogTakesEscapeAndGoesWithIt()
    {
        QFETCH(QString, group);
        QFETCH(QString, entry);
        QFETCH(QString, dialog);
        SettingsScene scene(1440, 900);
        QVERIFY(openGroup(scene, group, entry));
        QVERIFY(scene.click(entry));
        QTRY_VERIFY(scene.item(dialog));
        QTRY_VERIFY(focusInside(scene, dialog));

        // Escape closes the dialog on top; the group's dialog under it stays and still works.
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(dialog));
        QVERIFY(scene.item(entry));
        QTRY_VERIFY(focusInLayerOf(scene, entry));
        QVERIFY(scene.click(entry));
        QTRY_VERIFY(scene.item(dialog));

        // The group's dialog closes without Escape (a sign-out replaces every page): the one
        // opened from it goes too, and nothing is left over the window.
        QVERIFY(scene.container->shell().navigator()->replaceAll(QStringLiteral("/")));
        QTRY_VERIFY(!scene.item(entry));
        QTRY_VERIFY(!scene.item(dialog));
        QTRY_VERIFY(!WindowLayers::anyOpen(scene.page()));
    }

    // Escape at each step of the wizard closes its dialog and only it; the next Escape closes
    // the group's dialog. While the import runs, Escape does nothing.
    void escapeClosesTheImportDialogAtEveryStepButWhileItImports_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QSize>("size");
        const QSize wide(1440, 900);
        const QSize laptop(1366, 768);
        QTest::newRow("choosing the file") << "idle" << wide;
        QTest::newRow("the preview") << "preview" << wide;
        QTest::newRow("typing the overwrite word") << "overwrite" << wide;
        QTest::newRow("the error") << "error" << wide;
        QTest::newRow("the counts") << "done" << wide;
        QTest::newRow("choosing the file, 1366 x 768") << "idle" << laptop;
        QTest::newRow("the preview, 1366 x 768") << "preview" << laptop;
        QTest::newRow("typing the overwrite word, 1366 x 768") << "overwrite" << laptop;
    }

    void escapeClosesTheImportDialogAtEveryStepButWhileItImports()
    {
        QFETCH(QString, step);
        QFETCH(QSize, size);
        SettingsScene scene(size.width(), size.height());
        QVERIFY(scene.signIn());
        const QString archive = layersArchive(scene);
        QVERIFY(scene.loadDesktopHub());
        QVERIFY(scene.click(QStringLiteral("settings-group-data")));
        QVERIFY(scene.click(QStringLiteral("desktop-import-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("backup-import-page")));
        LayersFakes fakes;
        fakes.chooser.path = archive;
        if (step == QStringLiteral("error")) {
            fakes.chooser.path = scene.home.filePath(QStringLiteral("empty.ombak"));
            QFile(*fakes.chooser.path).open(QIODevice::WriteOnly);
        }
        QObject *wizard = scene.item(QStringLiteral("backup-import-page"))->property("importState").value<QObject *>();
        QVERIFY(wizard);
        wizard->setProperty("services", QVariant::fromValue(&fakes.services));

        if (step != QStringLiteral("idle")) {
            QVERIFY(scene.click(QStringLiteral("backup-import-pick")));
            const QString shown = step == QStringLiteral("error") ? QStringLiteral("backup-import-error")
                                                                  : QStringLiteral("backup-import-preview");
            QTRY_VERIFY(scene.item(shown));
        }
        if (step == QStringLiteral("overwrite")) {
            QVERIFY(scene.click(QStringLiteral("backup-strategy-overwrite")));
            QTRY_VERIFY(focusInside(scene, QStringLiteral("backup-import-confirm-field")));
        }
        if (step == QStringLiteral("done")) {
            WorkerHold hold(scene.db);
            QVERIFY(scene.click(QStringLiteral("backup-import-confirm")));
            QTRY_COMPARE(wizard->property("stage").toString(), QStringLiteral("applying"));
            QQuickItem *topmost = WindowLayers::topmostOn(&scene.window);
            QVERIFY(topmost);
            QTest::keyClick(&scene.window, Qt::Key_Escape);
            // Escape is handled as the key arrives (the layer asked to close lets go of the
            // window at once); with what it set off delivered, neither dialog has gone while
            // the import runs.
            QCoreApplication::processEvents();
            QCOMPARE(WindowLayers::topmostOn(&scene.window), topmost);
            QVERIFY(scene.item(QStringLiteral("backup-import-applying")));
            QVERIFY(scene.item(QStringLiteral("desktop-import-entry")));
            hold.release();
            QTRY_VERIFY_WITH_TIMEOUT(scene.item(QStringLiteral("backup-import-done")), 10000);
        }

        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("backup-import-dialog")));
        QVERIFY(scene.item(QStringLiteral("desktop-import-entry")));
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("desktop-import-entry")));
        QTRY_VERIFY(!WindowLayers::anyOpen(scene.page()));
    }

    // After an Escape closed the import dialog (and the group's dialog with a second one), the
    // wizard opened again answers its own controls: ‹ closes it, "完成" too.
    void theImportDialogsOwnButtonsWorkAfterAnEscape()
    {
        SettingsScene scene(1440, 900);
        QVERIFY(scene.signIn());
        const QString archive = layersArchive(scene);
        QVERIFY(scene.loadDesktopHub());
        QVERIFY(scene.click(QStringLiteral("settings-group-data")));
        QVERIFY(scene.click(QStringLiteral("desktop-import-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("backup-import-dialog")));
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("backup-import-dialog")));

        QVERIFY(scene.click(QStringLiteral("desktop-import-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("backup-import-page")));
        QVERIFY(scene.click(
            findShownItem(scene.item(QStringLiteral("backup-import-top-bar")), QStringLiteral("topbar-back"))));
        QTRY_VERIFY(!scene.item(QStringLiteral("backup-import-dialog")));

        QVERIFY(scene.click(QStringLiteral("desktop-import-entry")));
        QTRY_VERIFY(scene.item(QStringLiteral("backup-import-page")));
        LayersFakes fakes;
        fakes.chooser.path = archive;
        QObject *wizard = scene.item(QStringLiteral("backup-import-page"))->property("importState").value<QObject *>();
        wizard->setProperty("services", QVariant::fromValue(&fakes.services));
        QVERIFY(scene.click(QStringLiteral("backup-import-pick")));
        QTRY_VERIFY(scene.item(QStringLiteral("backup-import-confirm")));
        QVERIFY(scene.click(QStringLiteral("backup-import-confirm")));
        QTRY_VERIFY_WITH_TIMEOUT(scene.item(QStringLiteral("backup-import-finish")), 10000);
        QVERIFY(scene.click(QStringLiteral("backup-import-finish")));
        QTRY_VERIFY(!scene.item(QStringLiteral("backup-import-dialog")));
        QVERIFY(scene.item(QStringLiteral("desktop-import-entry")));
    }
};

LEDRA_QTEST_MAIN(SettingsDialogLayersTest)
#include "settings_dialog_layers_test.moc"
