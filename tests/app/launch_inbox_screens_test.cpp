// What another start of the program hands over reaches the screens: a file shows in the
// cabinet's "待分配" and on the share-in page, every file left out is named with its reason in
// a dialog that lists them all, and a launcher shortcut opens the minimal task editor or the
// recording sheet on the home shell.
#include "home_shell_scene.h"
#include "find_item.h"
#include "pages/cabinet/phone/cabinet_scene.h"
#include "platform/desktop_launch_inbox.h"
#include "core/devices/share_in_controller.h"
#include "core/devices/share_in_store.h"
#include "pages/shell/home/home_shell_state.h"
#include "support/qt_test_main.h"
#include "support/screens_dir.h"
#include "support/wait_for.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QString writeLaunchedFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

const QUrl kRefusedFilesDialog(QStringLiteral("qrc:/qt/qml/Ledra/pages/shell/file_input/RefusedFilesDialog.qml"));

// Whether the refusal list shows the row with this name and reason.
bool rowShows(const CabinetScene &scene, int row, const QString &name, const QString &reason)
{
    QQuickItem *item = scene.item(QStringLiteral("refused-file-%1").arg(row));
    if (!item)
        return false;
    QStringList texts;
    for (QQuickItem *child : item->childItems())
        texts << child->property("text").toString();
    return texts == QStringList{name, reason};
}

}  // namespace

class LaunchInboxScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(QDir().mkpath(screensDir())); }

    void aHandedOverFileShowsInTheCabinetsStagingAndALeftOutFolderInTheRefusalList()
    {
        CabinetScene scene;
        QTemporaryDir outside;
        const QString file = writeLaunchedFile(outside, QStringLiteral("微信转发-值班表.xlsx"), QByteArray(3000, 'x'));
        QVERIFY(QDir(outside.path()).mkdir(QStringLiteral("照片")));
        DesktopLaunchInbox inbox;
        inbox.attach(scene.container->devices().platformChannels());
        QVERIFY(
            scene.loadUntil(QStringLiteral("pages/cabinet/phone/CabinetView.qml"), QStringLiteral("fm-breadcrumb")));
        QVERIFY(scene.showPushed(kRefusedFilesDialog, {}));
        QVERIFY(!scene.item(QStringLiteral("fm-staging-section")));
        QVERIFY(!scene.item(QStringLiteral("refused-files-dialog")));

        inbox.receive({}, {file, outside.filePath(QStringLiteral("照片"))});
        ShareInController &staging = scene.container->devices().shareInProvider();
        QTRY_COMPARE(staging.items().size(), 1);
        const QString id = staging.items().first().id;
        QTRY_VERIFY(scene.item(QStringLiteral("fm-stage-row-") + id));
        QVERIFY(scene.item(QStringLiteral("fm-stage-takein-") + id));
        QTRY_VERIFY(scene.item(QStringLiteral("refused-files-dialog")));
        QCOMPARE(scene.text(QStringLiteral("refused-files-title")), QStringLiteral("1 个文件未接收"));
        QTRY_VERIFY(rowShows(scene, 0, QStringLiteral("照片"), QStringLiteral("是文件夹，只能接收文件")));
        QVERIFY(scene.shot(QStringLiteral("launch_inbox_cabinet_staging_400")));

        // Read: "知道了" empties the list and the cabinet is there again.
        QVERIFY(scene.click(QStringLiteral("refused-files-ok")));
        QTRY_VERIFY(!scene.item(QStringLiteral("refused-files-dialog")));
        QVERIFY(staging.refusals().isEmpty());
    }

    // 500 files at once: the 400 the staging area cannot take are all listed, each with its
    // reason, in a list that scrolls to the last of them; Escape closes it as "知道了" does.
    void everyFileOfALargeHandOverThatIsLeftOutCanBeRead()
    {
        CabinetScene scene(1440, 900);
        QTemporaryDir outside;
        QStringList files;
        for (int i = 0; i < 500; ++i)
            files << writeLaunchedFile(outside, QStringLiteral("扫描件%1.pdf").arg(i, 3, 10, QLatin1Char('0')), "%PDF");
        QVERIFY(QFile::link(QStringLiteral("/proc/self/environ"), outside.filePath(QStringLiteral("环境.txt"))));
        DesktopLaunchInbox inbox;
        inbox.attach(scene.container->devices().platformChannels());
        QVERIFY(
            scene.loadUntil(QStringLiteral("pages/cabinet/phone/CabinetView.qml"), QStringLiteral("fm-breadcrumb")));
        QVERIFY(scene.showPushed(kRefusedFilesDialog, {}));

        QCOMPARE(inbox.receive({}, QStringList{outside.filePath(QStringLiteral("环境.txt"))} + files), 401);
        ShareInController &staging = scene.container->devices().shareInProvider();
        QTRY_COMPARE_WITH_TIMEOUT(staging.items().size(), 100, 60000);
        QTRY_COMPARE(scene.text(QStringLiteral("refused-files-title")), QStringLiteral("401 个文件未接收"));
        QTRY_VERIFY(rowShows(scene, 0, QStringLiteral("环境.txt"),
                             QStringLiteral("指向系统目录（/proc、/sys 或 /dev），不能接收")));
        QTRY_VERIFY(rowShows(scene, 1, QStringLiteral("扫描件100.pdf"), kShareInFullReason));
        QVERIFY(scene.shot(QStringLiteral("refused_files_dialog_1440")));

        auto *list = qobject_cast<QQuickItem *>(scene.item(QStringLiteral("refused-files-list")));
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(rowShows(scene, 400, QStringLiteral("扫描件499.pdf"), kShareInFullReason));

        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("refused-files-dialog")));
        QVERIFY(staging.refusals().isEmpty());
    }

    void aHandedOverFileShowsOnTheShareInPage()
    {
        CabinetScene scene;
        QTemporaryDir outside;
        const QString file = writeLaunchedFile(outside, QStringLiteral("会议纪要.docx"), QByteArray(1536, 'd'));
        DesktopLaunchInbox inbox;
        inbox.attach(scene.container->devices().platformChannels());
        ShareInController &staging = scene.container->devices().shareInProvider();
        inbox.receive({}, {file});
        QTRY_COMPARE(staging.items().size(), 1);
        const QString id = staging.items().first().id;

        QVERIFY(scene.loadUntil(QStringLiteral("pages/tasks/share/ShareInPage.qml"),
                                QStringLiteral("share-in-attach-") + id));
        QVERIFY(scene.item(QStringLiteral("share-in-hint")));
        QVERIFY(scene.item(QStringLiteral("share-in-delete-") + id));
        QVERIFY(scene.shot(QStringLiteral("launch_inbox_share_in_400")));
    }

    void aShortcutHandedToTheRunningProgramOpensItsSheet_data()
    {
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("notOpened");
        QTest::newRow("quick note") << QStringLiteral("quick_note") << QStringLiteral("task-edit-sheet")
                                    << QStringLiteral("record-sheet");
        QTest::newRow("quick record") << QStringLiteral("quick_record") << QStringLiteral("record-sheet")
                                      << QStringLiteral("task-edit-sheet");
    }

    void aShortcutHandedToTheRunningProgramOpensItsSheet()
    {
        QFETCH(QString, shortcut);
        QFETCH(QString, sheet);
        QFETCH(QString, notOpened);
        ShellScene scene(QSize(400, 800));
        DesktopLaunchInbox inbox;
        inbox.attach(scene.container->devices().platformChannels());
        QVERIFY(scene.loadShell());
        QVERIFY(scene.waitShown(QStringLiteral("home-glass-tab-bar")));
        // No sheet opens before a shortcut comes: a time in which one would be made.
        QTest::qWait(50);
        QVERIFY(!scene.item(sheet));

        inbox.receive(shortcut, {});
        QVERIFY(scene.waitShown(sheet));
        QVERIFY(!scene.item(notOpened));
        QVERIFY(inbox.waitingShortcut().isEmpty());
        QVERIFY(HomeShellState::shortcutSheetOpen());
        // The flag belongs to the process: the next case starts with no shortcut sheet open.
        auto *state = scene.page()->findChild<HomeShellState *>();
        QVERIFY(state);
        state->shortcutSheetClosed();
    }
};

LEDRA_QTEST_MAIN(LaunchInboxScreensTest)
#include "launch_inbox_screens_test.moc"
