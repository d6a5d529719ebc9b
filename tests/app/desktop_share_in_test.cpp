// The desktop shell at 1440 x 900 with what comes from outside and what is not a picture: a
// file opened with the program shows in the frame's banner (which a toast leaves free, and
// under which 设置 stays in the side bar's view) and in the file manager's "待分配" list,
// which files it into the open folder; a file dropped into a folder deleted meanwhile lands
// where its toast says; a recording plays in the player sheet from the file manager and from
// a task, and another file goes to the desktop's program. Also renders these for the gallery.
#include "desktop_scene.h"
#include "core/db/cabinet_dao.h"
#include "core/devices/share_in_controller.h"
#include "core/platform/platform_channels.h"
#include "design_system/app_toast.h"
#include "pages/cabinet/desktop/fm_file_drop_state.h"
#include "pages/cabinet/desktop/fm_view_state.h"
#include "pages/shell/file_input/window_file_input.h"
#include "platform/desktop_launch_inbox.h"
#include "providers/app_navigator.h"
#include "support/fake_native_side.h"
#include "support/qt_test_main.h"
#include "support/screens_dir.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

constexpr int kShareInWidth = 1440;
constexpr int kShareInHeight = 900;

// A file with the bytes at the path, its folder made first.
QString writeShareInFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// An attachment row over a local file in the scene's documents folder.
qint64 addLocalAttachment(DesktopScene &scene, const QString &name, std::optional<qint64> taskId)
{
    const QString path =
        writeShareInFile(scene.home.filePath(QStringLiteral("documents/attachments/") + name), "0123456789");
    AttachmentsCompanion row = AttachmentsCompanion::insert(name, path);
    row.taskId = taskId;
    return waitFor(scene.db.taskDao().insertAttachment(row));
}

// A document from outside handed to the running program ("open with"); its path.
QString openWithTheProgram(DesktopScene &scene, DesktopLaunchInbox &inbox, const QTemporaryDir &outside)
{
    const QString minutes = writeShareInFile(outside.filePath(QStringLiteral("会议纪要.docx")), QByteArray(1536, 'd'));
    inbox.attach(scene.container->devices().platformChannels());
    inbox.receive({}, {minutes});
    return minutes;
}

std::vector<Attachment> attachmentsNamed(DesktopScene &scene, const QString &name)
{
    std::vector<Attachment> found;
    for (const Attachment &row : waitFor(scene.db.taskDao().getAllAttachments())) {
        if (row.name() == name)
            found.push_back(row);
    }
    return found;
}

}  // namespace

class DesktopShareInTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(QDir().mkpath(screensDir())); }

    // "Open with" on a running window: the frame says so at once, the banner leads to the
    // share-in page, and "放入文件柜" to the file manager's "待分配", whose "入库" files it into
    // the folder that is open.
    void aFileOpenedWithTheProgramShowsInTheFrameAndIsFiledIntoTheOpenFolder()
    {
        DesktopScene scene(kShareInWidth, kShareInHeight);
        const qint64 task = scene.addTask(QStringLiteral("季度总结"), kDesktopNow.addDays(2));
        const QString folder = waitFor(scene.db.cabinetDao().createFolder(QStringLiteral("公文"), std::nullopt));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(task));
        QVERIFY(!scene.item(QStringLiteral("share-in-banner")));

        QTemporaryDir outside;
        DesktopLaunchInbox inbox;
        const QString minutes = openWithTheProgram(scene, inbox, outside);
        ShareInController &staging = scene.container->devices().shareInProvider();
        QTRY_COMPARE(staging.items().size(), 1);
        const QString staged = staging.items().first().id;
        QTRY_COMPARE(scene.text(QStringLiteral("share-in-banner-text")), QStringLiteral("收到 1 个外来文件，点此查看"));
        // The columns make room for the banner: nothing lies under it.
        QQuickItem *banner = scene.item(QStringLiteral("share-in-banner"));
        QCOMPARE(scene.item(QStringLiteral("side-nav"))->mapToScene(QPointF()).y(), banner->height());
        scene.saveScreen(QStringLiteral("desktop_share_in_banner_1440_light.png"));
        // A toast meanwhile leaves "放入文件柜" free.
        AppToast::of(&scene.engine)->show(QStringLiteral("已复制"), AppToast::Options{});
        QTRY_VERIFY(scene.item(QStringLiteral("appToastStack")));
        QVERIFY(scene.waitStill());
        QQuickItem *stack = scene.item(QStringLiteral("appToastStack"));
        QQuickItem *toCabinet = scene.item(QStringLiteral("share-in-banner-cabinet"));
        QVERIFY(!stack->mapRectToScene(stack->boundingRect())
                     .intersects(toCabinet->mapRectToScene(toCabinet->boundingRect())));
        QVERIFY(scene.clearToasts());

        QSignalSpy pushed(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        scene.click(scene.item(QStringLiteral("share-in-banner-text")));
        QCOMPARE(pushed.size(), 1);
        QCOMPARE(pushed.at(0).at(0).toUrl(), resolveRoute(QStringLiteral("/share-in"))->page);

        scene.click(scene.item(QStringLiteral("share-in-banner-cabinet")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-desktop-view")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-stage-row-") + staged));
        QCOMPARE(scene.text(QStringLiteral("fm-staging-title")), QStringLiteral("📥 待分配（1）· 微信/系统分享件"));
        QCOMPARE(scene.text(QStringLiteral("fm-staging-target")), QStringLiteral("入库到「文件柜」"));
        scene.click(scene.item(QStringLiteral("fm-tree-node-") + folder));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-staging-target")), QStringLiteral("入库到「公文」"));
        scene.saveScreen(QStringLiteral("desktop_share_in_staging_1440_light.png"));

        scene.click(scene.item(QStringLiteral("fm-stage-takein-") + staged));
        QTRY_COMPARE(scene.toastText(), QStringLiteral("「会议纪要.docx」已放入「公文」"));
        const std::vector<Attachment> rows = attachmentsNamed(scene, QStringLiteral("会议纪要.docx"));
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().folderId(), std::optional<QString>(folder));
        QVERIFY(!rows.front().taskId());
        QTRY_VERIFY(staging.items().isEmpty());
        QTRY_VERIFY(!scene.item(QStringLiteral("share-in-banner")));
        QVERIFY(!scene.item(QStringLiteral("fm-staging-section")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-file-row-%1").arg(rows.front().id())));
        // The original is left alone.
        QVERIFY(QFile::exists(minutes));
    }

    // The banner takes 40 px from the columns: 设置 stays whole in the side bar's view above
    // the sync badge, at a laptop's sizes and the first window of a 1440 x 900 screen under a
    // desktop's panels; the other entries scroll above it where they do not fit.
    void settingsStaysInTheSideBarsViewUnderTheBanner_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440 x 900") << QSize(1440, 900);
        QTest::newRow("1440 x 844, a 1440 x 900 screen with panels") << QSize(1440, 844);
        QTest::newRow("1366 x 768") << QSize(1366, 768);
    }

    void settingsStaysInTheSideBarsViewUnderTheBanner()
    {
        QFETCH(QSize, size);
        DesktopScene scene(size.width(), size.height());
        QVERIFY(scene.load());
        QTemporaryDir outside;
        DesktopLaunchInbox inbox;
        QVERIFY(!openWithTheProgram(scene, inbox, outside).isEmpty());
        QTRY_VERIFY(scene.item(QStringLiteral("share-in-banner")));
        QVERIFY(scene.waitStill());

        QQuickItem *settings = scene.item(QStringLiteral("side-nav-profile"));
        QVERIFY(settings);
        const QRectF box = settings->mapRectToScene(settings->boundingRect());
        for (QQuickItem *holder = settings->parentItem(); holder; holder = holder->parentItem()) {
            if (holder->clip())
                QVERIFY(holder->mapRectToScene(holder->boundingRect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(box));
        }
        QQuickItem *badge = scene.item(QStringLiteral("side-sync-badge"));
        QVERIFY(box.bottom() <= badge->mapRectToScene(badge->boundingRect()).top());
        QVERIFY(box.top() >= scene.item(QStringLiteral("share-in-banner"))->height());
        // A click on it opens the settings.
        scene.click(settings);
        QTRY_VERIFY(scene.item(QStringLiteral("side-nav-profile"))->property("selected").toBool());
        scene.saveScreen(
            QStringLiteral("desktop_share_in_banner_side_%1x%2_light.png").arg(size.width()).arg(size.height()));
    }

    // "入库" clicked twice in a row (a double click) files the staged file once.
    void aStagedFileTakenInTwiceInARowIsFiledOnce()
    {
        DesktopScene scene(kShareInWidth, kShareInHeight);
        QVERIFY(scene.load());
        QTemporaryDir outside;
        DesktopLaunchInbox inbox;
        inbox.attach(scene.container->devices().platformChannels());
        inbox.receive({}, {writeShareInFile(outside.filePath(QStringLiteral("请示.docx")), QByteArray(4096, 'q'))});
        ShareInController &staging = scene.container->devices().shareInProvider();
        QTRY_COMPARE(staging.items().size(), 1);
        const QString staged = staging.items().first().id;
        scene.click(scene.item(QStringLiteral("share-in-banner-cabinet")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-stage-takein-") + staged));
        QQuickItem *takeIn = scene.item(QStringLiteral("fm-stage-takein-") + staged);
        scene.click(takeIn);
        scene.click(takeIn);
        QTRY_COMPARE(scene.toastText(), QStringLiteral("「请示.docx」已放入「文件柜」"));
        QTRY_VERIFY(staging.items().isEmpty());
        // The second tap's take-in, if it made one, has run.
        settleWorkers();
        settle(scene.db);
        QCOMPARE(attachmentsNamed(scene, QStringLiteral("请示.docx")).size(), size_t(1));
    }

    // The folder is deleted while the dropped file is on its way into it: the file lands in
    // the root, and the toast says so instead of naming the folder that is gone.
    void aFileDroppedIntoAFolderDeletedMeanwhileLandsWhereTheToastSays()
    {
        DesktopScene scene(kShareInWidth, kShareInHeight);
        const QString folder = waitFor(scene.db.cabinetDao().createFolder(QStringLiteral("公文"), std::nullopt));
        QVERIFY(scene.load());
        scene.click(scene.item(QStringLiteral("side-nav-cabinet")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-tree-node-") + folder));
        scene.click(scene.item(QStringLiteral("fm-tree-node-") + folder));
        QTRY_COMPARE(FmViewState::of(*scene.container).fmSelectedFolderProvider().value(), folder);

        QTemporaryDir dir;
        const QString scan = writeShareInFile(dir.filePath(QStringLiteral("扫描件.pdf")), "%PDF");
        // The folder goes once the import has begun: the deletion's job runs before the file
        // reaches the database.
        auto *drops = scene.item(QStringLiteral("fm-desktop-view"))->findChild<FmFileDropState *>();
        QVERIFY(drops);
        QFuture<int> deleted;
        connect(drops, &FmFileDropState::importingChanged, this, [&] {
            if (drops->importing())
                deleted = scene.db.cabinetDao().deleteFolder(folder);
        });
        WindowFileInput input(scene.container.get(), AppToast::of(&scene.engine));
        input.drop({QUrl::fromLocalFile(scan)});
        QTRY_COMPARE(scene.toastText(), QStringLiteral("「公文」已删除，已放入「文件柜」1 个文件"));
        const std::vector<Attachment> rows = attachmentsNamed(scene, QStringLiteral("扫描件.pdf"));
        QCOMPARE(rows.size(), size_t(1));
        QVERIFY(!rows.front().folderId());
        QCOMPARE(waitFor(deleted), 0);
        // The file manager went back to the root, where the file is listed.
        QTRY_COMPARE(FmViewState::of(*scene.container).fmSelectedFolderProvider().value(),
                     QStringLiteral("cabinet-root"));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-file-row-%1").arg(rows.front().id())));
    }

    // A recording in the file manager plays in the player sheet with its progress, from the
    // detail pane's "播放" and from the file menu's "打开"; another file opens in the preview.
    void aRecordingInTheFileManagerPlaysInThePlayerSheet()
    {
        DesktopScene scene(kShareInWidth, kShareInHeight);
        const qint64 recording = addLocalAttachment(scene, QStringLiteral("录音_1216_093005.m4a"), std::nullopt);
        const qint64 plan = addLocalAttachment(scene, QStringLiteral("实施方案.pdf"), std::nullopt);
        FakeNativeSide audio(scene.container->devices().platformChannels(), ChannelNames::audio);
        audio.answer(QStringLiteral("play"), 65000);
        QVERIFY(scene.load());
        scene.click(scene.item(QStringLiteral("side-nav-cabinet")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-file-row-%1").arg(recording)));
        scene.click(scene.item(QStringLiteral("fm-file-row-%1").arg(recording)));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-detail-name")), QStringLiteral("录音_1216_093005.m4a"));

        scene.click(scene.item(QStringLiteral("fm-detail-open-%1").arg(recording)));
        QTRY_VERIFY(scene.item(QStringLiteral("m23-player-sheet")));
        QVERIFY(!scene.item(QStringLiteral("m23-unsupported")));
        QTRY_COMPARE(scene.text(QStringLiteral("m23-total")), QStringLiteral("01:05"));
        scene.container->devices().platformChannels().sendEvent(ChannelNames::audioPosition, qint64(5000));
        QTRY_COMPARE(scene.text(QStringLiteral("m23-pos")), QStringLiteral("00:05"));
        QCOMPARE(audio.calls.first().method, QStringLiteral("play"));
        QCOMPARE(audio.calls.first().arguments.toMap().value(QStringLiteral("path")).toString(),
                 scene.home.filePath(QStringLiteral("documents/attachments/录音_1216_093005.m4a")));
        QTRY_COMPARE(waitFor(scene.db.taskDao().getAttachment(recording))->opens(), 1);
        scene.saveScreen(QStringLiteral("desktop_recording_player_1440_light.png"));

        // Closing the sheet stops the playback.
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(40, 40));
        QTRY_VERIFY(!scene.item(QStringLiteral("m23-player-sheet")));
        QCOMPARE(audio.calls.last().method, QStringLiteral("stop"));

        scene.click(scene.item(QStringLiteral("fm-file-row-%1").arg(recording)), Qt::NoModifier, Qt::RightButton);
        QTRY_VERIFY(scene.item(QStringLiteral("fm-ctx-open")));
        scene.click(scene.item(QStringLiteral("fm-ctx-open")));
        QTRY_VERIFY(scene.item(QStringLiteral("m23-player-sheet")));
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(40, 40));
        QTRY_VERIFY(!scene.item(QStringLiteral("m23-player-sheet")));

        QSignalSpy pushed(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        scene.click(scene.item(QStringLiteral("fm-file-row-%1").arg(plan)));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-detail-open-%1").arg(plan)));
        scene.click(scene.item(QStringLiteral("fm-detail-open-%1").arg(plan)));
        QTRY_COMPARE(pushed.size(), 1);
        QCOMPARE(pushed.at(0).at(0).toUrl(), resolveRoute(QStringLiteral("/attachment-preview"))->page);
        QVERIFY(!scene.item(QStringLiteral("m23-player-sheet")));
    }

    // From a task: its recording plays in the player sheet; its document offers the desktop's
    // program in the zoom view, and goes there.
    void aTasksRecordingPlaysAndItsDocumentOpensInTheDesktopsProgram()
    {
        DesktopScene scene(kShareInWidth, kShareInHeight);
        const qint64 task = scene.addTask(QStringLiteral("座谈会"), kDesktopNow.addDays(1));
        const qint64 recording = addLocalAttachment(scene, QStringLiteral("座谈会录音.m4a"), task);
        const qint64 plan = addLocalAttachment(scene, QStringLiteral("座谈提纲.docx"), task);
        FakeNativeSide audio(scene.container->devices().platformChannels(), ChannelNames::audio);
        audio.answer(QStringLiteral("play"), 125000);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(task));
        scene.click(scene.row(task));
        QTRY_VERIFY(scene.item(QStringLiteral("evidence-thumb-%1").arg(recording)));

        scene.click(scene.item(QStringLiteral("evidence-thumb-%1").arg(recording)));
        QTRY_VERIFY(scene.item(QStringLiteral("m23-player-sheet")));
        QTRY_COMPARE(scene.text(QStringLiteral("m23-total")), QStringLiteral("02:05"));
        QVERIFY(!scene.item(QStringLiteral("ck-zoom-%1").arg(recording)));
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(40, 40));
        QTRY_VERIFY(!scene.item(QStringLiteral("m23-player-sheet")));

        scene.click(scene.item(QStringLiteral("evidence-thumb-%1").arg(plan)));
        QTRY_VERIFY(scene.item(QStringLiteral("ck-zoom-open-%1").arg(plan)));
        QVERIFY(scene.openedUrls.isEmpty());
        scene.click(scene.item(QStringLiteral("ck-zoom-open-%1").arg(plan)));
        QCOMPARE(scene.openedUrls, QList<QUrl>{QUrl::fromLocalFile(
                                       scene.home.filePath(QStringLiteral("documents/attachments/座谈提纲.docx")))});
    }

    // The gallery: the banner and the "待分配" list in the dark theme.
    void galleryInTheDarkTheme()
    {
        DesktopScene scene(kShareInWidth, kShareInHeight, true);
        QVERIFY(scene.load());
        QTemporaryDir outside;
        DesktopLaunchInbox inbox;
        inbox.attach(scene.container->devices().platformChannels());
        inbox.receive({}, {writeShareInFile(outside.filePath(QStringLiteral("值班表.xlsx")), QByteArray(30000, 'x')),
                           writeShareInFile(outside.filePath(QStringLiteral("通知.pdf")), QByteArray(2048, 'p'))});
        QTRY_COMPARE(scene.text(QStringLiteral("share-in-banner-text")), QStringLiteral("收到 2 个外来文件，点此查看"));
        scene.click(scene.item(QStringLiteral("share-in-banner-cabinet")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-staging-section")));
        scene.saveScreen(QStringLiteral("desktop_share_in_staging_1440_dark.png"));
    }
};

LEDRA_QTEST_MAIN(DesktopShareInTest)
#include "desktop_share_in_test.moc"
