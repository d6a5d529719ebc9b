// The attachment preview of the desktop's detail pane at 1440 x 900 and what comes while it is
// open: a toast is drawn above it and leaves its ✕ free; files shared into the program close it, so that the
// banner that says so is seen; a launcher's quick entry opens above it and takes Escape first;
// Escape closes it; the tooltip of the tile that opened it does not stay over it.
#include "desktop_scene.h"
#include "support/drawn_above.h"
#include "core/db/task_dao.h"
#include "design_system/app_toast.h"
#include "design_system/window_layers.h"
#include "pages/shell/home/home_shell_state.h"
#include "platform/desktop_launch_inbox.h"
#include "support/qt_test_main.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A document attached to the task, on this device: its tile opens the preview with the
// desktop's program offered.
qint64 previewAttachment(DesktopScene &scene, qint64 taskId)
{
    const QString path = scene.home.filePath(QStringLiteral("documents/attachments/座谈提纲.docx"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("0123456789") != 10)
        return 0;
    file.close();
    AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("座谈提纲.docx"), path);
    row.taskId = taskId;
    return waitFor(scene.db.taskDao().insertAttachment(row));
}

// The shell with one task and its document, the task open in the detail pane.
struct PreviewSetup
{
    qint64 task = 0;
    qint64 document = 0;
    QString tile() const { return QStringLiteral("evidence-thumb-%1").arg(document); }
    QString preview() const { return QStringLiteral("ck-zoom-%1").arg(document); }
};

PreviewSetup showTaskWithDocument(DesktopScene &scene)
{
    PreviewSetup setup;
    setup.task = scene.addTask(QStringLiteral("座谈会"), kDesktopNow.addDays(1));
    setup.document = previewAttachment(scene, setup.task);
    if (!scene.load() || !scene.waitShown(QStringLiteral("desktop-row-%1").arg(setup.task)))
        return {};
    scene.click(scene.row(setup.task));
    if (!scene.waitShown(setup.tile()))
        return {};
    return setup;
}

}  // namespace

class DesktopPreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void aToastIsDrawnAboveThePreviewAndEscapeClosesIt()
    {
        DesktopScene scene(1440, 900);
        const PreviewSetup setup = showTaskWithDocument(scene);
        QVERIFY(setup.document);
        scene.click(scene.item(setup.tile()));
        QTRY_VERIFY(scene.item(setup.preview()));
        QQuickItem *preview = scene.item(setup.preview());

        AppToast::of(&scene.engine)->show(QStringLiteral("已复制"), AppToast::Options{});
        QTRY_VERIFY(scene.item(QStringLiteral("toastMessage")));
        QVERIFY(drawnAbove(scene.item(QStringLiteral("toastMessage")), preview));
        // It leaves the preview's ✕ free.
        QQuickItem *stack = scene.item(QStringLiteral("appToastStack"));
        QQuickItem *close = scene.item(QStringLiteral("ck-zoom-close-%1").arg(setup.document));
        QVERIFY(close);
        QVERIFY(scene.waitStill());
        QVERIFY(!stack->mapRectToScene(stack->boundingRect()).intersects(close->mapRectToScene(close->boundingRect())));
        QVERIFY(scene.shot(QStringLiteral("desktop_preview_toast_1440_light.png")));

        QTRY_VERIFY(preview->hasActiveFocus());
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(setup.preview()));
        // The task stays open behind it.
        QVERIFY(scene.item(setup.tile()));
    }

    // Files shared into the program while the preview is open: the preview gives way, and the
    // banner over the columns says so.
    void filesSharedInCloseThePreviewSoThatTheBannerIsSeen()
    {
        DesktopScene scene(1440, 900);
        const PreviewSetup setup = showTaskWithDocument(scene);
        QVERIFY(setup.document);
        scene.click(scene.item(setup.tile()));
        QTRY_VERIFY(scene.item(setup.preview()));

        QTemporaryDir outside;
        const QString minutes = outside.filePath(QStringLiteral("会议纪要.docx"));
        QFile file(minutes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(512, 'd'));
        file.close();
        DesktopLaunchInbox inbox;
        inbox.attach(scene.container->devices().platformChannels());
        inbox.receive({}, {minutes});
        QTRY_COMPARE(scene.text(QStringLiteral("share-in-banner-text")), QStringLiteral("收到 1 个外来文件，点此查看"));
        QTRY_VERIFY(!scene.item(setup.preview()));
        QVERIFY(!WindowLayers::anyOpen(scene.page()));
    }

    // The launcher's quick note while the preview is open: its sheet is drawn above the
    // preview and takes Escape first; the preview closes with the next.
    void aLaunchersQuickEntryOpensAboveThePreview()
    {
        DesktopScene scene(1440, 900);
        const PreviewSetup setup = showTaskWithDocument(scene);
        QVERIFY(setup.document);
        DesktopLaunchInbox inbox;
        inbox.attach(scene.container->devices().platformChannels());
        scene.click(scene.item(setup.tile()));
        QTRY_VERIFY(scene.item(setup.preview()));
        QQuickItem *preview = scene.item(setup.preview());

        inbox.receive(QStringLiteral("quick_note"), {});
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-sheet")));
        QQuickItem *sheet = scene.item(QStringLiteral("task-edit-sheet"));
        QVERIFY(drawnAbove(sheet, preview));
        QVERIFY(scene.shot(QStringLiteral("desktop_preview_quick_note_1440_light.png")));
        QTRY_VERIFY(sheet->hasActiveFocus() || sheet->isAncestorOf(scene.window.activeFocusItem()));

        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("task-edit-sheet")));
        QVERIFY(scene.item(setup.preview()));
        QTRY_VERIFY(!HomeShellState::shortcutSheetOpen());
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(setup.preview()));
    }

    // The pointer rests on the tile, its tooltip shows; the click opens the preview over it,
    // and the tooltip goes.
    void theTilesTooltipDoesNotStayOverThePreview()
    {
        DesktopScene scene(1440, 900);
        const PreviewSetup setup = showTaskWithDocument(scene);
        QVERIFY(setup.document);
        QQuickItem *tile = scene.item(setup.tile());
        QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
        QTest::mouseMove(&scene.window, scene.centre(tile));
        QTRY_VERIFY(tooltipShown(scene.window.contentItem(), QStringLiteral("座谈提纲.docx")));

        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, scene.centre(tile));
        QTRY_VERIFY(scene.item(setup.preview()));
        QTRY_VERIFY(!tooltipShown(scene.window.contentItem(), QStringLiteral("座谈提纲.docx")));
    }
};

LEDRA_QTEST_MAIN(DesktopPreviewTest)
#include "desktop_preview_test.moc"
