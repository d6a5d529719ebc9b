// Drives the real phone cabinet and the cabinet page at 400 wide over a container on a
// temporary database: picking a folder, searching every folder, the due sheet, moving a
// folder (refused into its own subtree), taking in a shared file, the tag chips of the
// cabinet page. Also renders both for the gallery.
#include "cabinet_scene.h"
#include "pages/cabinet/folder_chain.h"
#include "core/auth/auth_controller.h"
#include "pages/cabinet/phone/cabinet_view_choices.h"
#include "pages/cabinet/shared/collect_sheet_state.h"
#include "support/fake_device_services.h"
#include "support/file_fixtures.h"
#include "support/fitted_picture_checks.h"
#include "support/picture_fixtures.h"
#include "support/qt_test_main.h"
#include "support/screens_dir.h"
#include "support/stand_in_service.h"

#include <QSignalSpy>

namespace {

const QString kView = QStringLiteral("pages/cabinet/phone/CabinetView.qml");
const QString kPage = QStringLiteral("pages/cabinet/phone/CabinetPage.qml");

// A cabinet with folders, starred, red-flagged and due files, and a staged shared file.
void fillCabinet(CabinetScene &scene)
{
    const QString hr = scene.addFolder(QStringLiteral("人事"));
    scene.addFolder(QStringLiteral("考勤"), hr);
    const QString finance = scene.addFolder(QStringLiteral("财务"));
    scene.addFolder(QStringLiteral("上级文件"));
    waitFor(scene.db.cabinetDao().toggleFolderRed(finance));
    const QDateTime today(kCabinetNow.date(), QTime(0, 0));
    const qint64 notice = scene.addFile(QStringLiteral("关于汛期值班安排的通知.pdf"), 60);
    waitFor(scene.db.cabinetDao().setDueDate(notice, today.addDays(-1)));
    const qint64 report = scene.addFile(QStringLiteral("季度工作报告.docx"), 120);
    waitFor(scene.db.cabinetDao().setDueDate(report, today));
    waitFor(scene.db.cabinetDao().toggleStar(report));
    const qint64 budget = scene.addFile(QStringLiteral("2024预算表.xlsx"), 300);
    waitFor(scene.db.cabinetDao().toggleRed(budget));
    waitFor(scene.db.cabinetDao().recordOpen(budget));
    scene.addFile(QStringLiteral("例会录音.m4a"), 600);
    scene.addFile(QStringLiteral("现场照片.jpg"), 900);
    scene.addFile(QStringLiteral("考勤制度.pdf"), 30, hr);
    scene.stage(QStringLiteral("in1"), QStringLiteral("微信转发-会议通知.docx"), QByteArray(2048, 'x'));
}

// Loads the phone view and opens the due-date sheet of the file from its actions.
bool openDueSheetOf(CabinetScene &scene, qint64 file)
{
    if (!scene.loadUntil(kView, QStringLiteral("fm-breadcrumb")))
        return false;
    const QString row = QStringLiteral("fm-file-row-%1").arg(file);
    if (!QTest::qWaitFor([&] { return scene.item(row) != nullptr; }))
        return false;
    return scene.longPress(row, QStringLiteral("fm-act-due")) && scene.click(QStringLiteral("fm-act-due"))
           && QTest::qWaitFor([&] { return scene.item(QStringLiteral("fm-due-sheet")) != nullptr; });
}

// Every picture element below the item whose address is set, by address.
void cabinetImageSourcesBelow(QQuickItem *at, QStringList &sources)
{
    for (QQuickItem *child : at->childItems()) {
        if (child->inherits("QQuickImageBase") && !child->property("source").toUrl().isEmpty())
            sources.append(child->property("source").toUrl().toString());
        cabinetImageSourcesBelow(child, sources);
    }
}

}  // namespace

class CabinetScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(QDir().mkpath(screensDir()));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void theFolderPickerOpensAFolderAndTheBreadcrumbFollows()
    {
        CabinetScene scene;
        fillCabinet(scene);
        QVERIFY(scene.loadUntil(kView, QStringLiteral("fm-breadcrumb")));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-breadcrumb-text")), QStringLiteral("文件柜"));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-due-bar")));
        QVERIFY(scene.item(QStringLiteral("fm-star-strip")));
        QVERIFY(scene.item(QStringLiteral("fm-staging-section")));
        QVERIFY(scene.click(QStringLiteral("fm-breadcrumb")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-tree-sheet")));
        const QString hrId = scene.container->cabinet().foldersProvider().valueOrEmpty().at(1).id();
        QVERIFY(scene.click(QStringLiteral("fm-tree-row-") + hrId));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-breadcrumb-text")), QStringLiteral("文件柜 / 人事"));
        QVERIFY(!scene.item(QStringLiteral("fm-tree-sheet")));
        QVERIFY(!scene.item(QStringLiteral("fm-staging-section")));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-files-title")), QStringLiteral("📄 文件（1）"));
    }

    void aFolderFortyThousandLevelsDownOpensWithItsPathAndTheSheetOpensDownToIt()
    {
        CabinetScene scene;
        const QString bottom = addFolderChain(scene.db, 40'000);
        CabinetViewChoices::of(*scene.container).fmCurrentFolderProvider().set(bottom);
        QVERIFY(scene.loadUntil(kView, QStringLiteral("fm-breadcrumb")));
        QTRY_VERIFY(scene.text(QStringLiteral("fm-breadcrumb-text")).endsWith(QStringLiteral("层39998 / 层39999")));
        QVERIFY(scene.text(QStringLiteral("fm-breadcrumb-text")).startsWith(QStringLiteral("文件柜 / 层0 / 层1")));
        QVERIFY(scene.click(QStringLiteral("fm-breadcrumb")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-tree-sheet")));
        QTRY_COMPARE(scene.item(QStringLiteral("fm-tree-sheet"))->property("count").toInt(), 40'001);
        QVERIFY(scene.shot(QStringLiteral("phone_cabinet_deep_folder_sheet_400")));
    }

    void searchingListsEveryFolderAndSaysWhenNothingMatches()
    {
        CabinetScene scene;
        fillCabinet(scene);
        QVERIFY(scene.loadUntil(kView, QStringLiteral("fm-records-search")));
        scene.setFieldText(QStringLiteral("fm-records-search"), QStringLiteral("考勤"));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-files-title")), QStringLiteral("📄 搜索结果（1）"));
        QVERIFY(!scene.item(QStringLiteral("fm-due-bar")));
        scene.setFieldText(QStringLiteral("fm-records-search"), QStringLiteral("不存在"));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-search-empty")));
        QVERIFY(scene.click(QStringLiteral("fm-records-search-clear")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-due-bar")));
        QCOMPARE(scene.text(QStringLiteral("fm-records-search")), QString());
    }

    void theDueSheetSetsTomorrowFromTheFileActions()
    {
        CabinetScene scene;
        const qint64 file = scene.addFile(QStringLiteral("批复.pdf"));
        QVERIFY(openDueSheetOf(scene, file));
        QVERIFY(!scene.item(QStringLiteral("fm-due-clear")));
        QCOMPARE(scene.item(QStringLiteral("fm-due-quick-1"))->childItems().at(0)->property("text").toString(),
                 QStringLiteral("明天 05-16"));
        QVERIFY(scene.shot(QStringLiteral("phone_cabinet_due_sheet_400_light")));
        QVERIFY(scene.click(QStringLiteral("fm-due-quick-1")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("已设期限：05-16 周四")));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-file-due-%1").arg(file)), QStringLiteral("剩 1 天"));
        QVERIFY(!scene.item(QStringLiteral("fm-due-sheet")));
    }

    void aCustomDueDateIsPickedInItsOwnYearWithinTheSheetsRange()
    {
        CabinetScene scene;
        const qint64 file = scene.addFile(QStringLiteral("三年规划.docx"));
        // Due two and a half years ahead: inside the picker's three years.
        waitFor(scene.db.cabinetDao().setDueDate(file, QDateTime(QDate(2026, 11, 20), QTime(0, 0))));
        QVERIFY(openDueSheetOf(scene, file));
        QVERIFY(scene.click(QStringLiteral("fm-due-custom")));
        QTRY_VERIFY(scene.item(QStringLiteral("ccp-heading")));
        QCOMPARE(scene.text(QStringLiteral("ccp-heading")), QStringLiteral("设置办理期限"));
        QTRY_COMPARE(scene.text(QStringLiteral("ccp-title")), QStringLiteral("2026年11月20日 周五"));
        QVERIFY(scene.click(QStringLiteral("ccp-day-24")));
        QVERIFY(scene.click(QStringLiteral("ccp-ok")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("已设期限：11-24 周二")));
        const std::optional<Attachment> stored = waitFor(scene.db.taskDao().getAttachment(file));
        QVERIFY(stored && stored->dueDate());
        QCOMPARE(*stored->dueDate(), QDateTime(QDate(2026, 11, 24), QTime(0, 0)));
    }

    void aFolderCannotMoveIntoItsOwnSubtreeButMovesElsewhere()
    {
        CabinetScene scene;
        const QString hr = scene.addFolder(QStringLiteral("人事"));
        const QString leave = scene.addFolder(QStringLiteral("请假"), hr);
        const QString other = scene.addFolder(QStringLiteral("归档"));
        QVERIFY(scene.loadUntil(kView, QStringLiteral("fm-breadcrumb")));
        const QString chip = QStringLiteral("fm-folder-chip-") + hr;
        QTRY_VERIFY(scene.item(chip));
        QVERIFY(scene.longPress(chip, QStringLiteral("fm-act-move")));
        QVERIFY(scene.click(QStringLiteral("fm-act-move")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-move-sheet")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-move-row-") + hr));
        QVERIFY(scene.click(QStringLiteral("fm-move-row-") + hr));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("不能移动到自身或其子文件夹内")));
        QVERIFY(scene.item(QStringLiteral("fm-move-sheet")));
        QCOMPARE(scene.item(QStringLiteral("fm-move-row-") + hr)->opacity(), 0.42);
        QVERIFY(scene.click(QStringLiteral("fm-move-row-") + other));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("文件夹已移动到「归档」")));
        QVERIFY(!scene.item(QStringLiteral("fm-move-sheet")));
        QTRY_VERIFY(!scene.item(chip));
        Q_UNUSED(leave);
    }

    // The open folder that goes (deleted from its own actions, or by another device) gives way
    // to its nearest remaining ancestor; a folder named under a parent that went meanwhile
    // is refused with a message.
    void losingTheOpenFolderReturnsToItsParentAndItsDialogCreatesNothing()
    {
        CabinetScene scene;
        const QString hr = scene.addFolder(QStringLiteral("人事"));
        const QString leave = scene.addFolder(QStringLiteral("请假"), hr);
        const QString sick = scene.addFolder(QStringLiteral("病假"), leave);
        QVERIFY(scene.loadUntil(kView, QStringLiteral("fm-breadcrumb")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-folder-chip-") + hr));
        QVERIFY(scene.click(QStringLiteral("fm-folder-chip-") + hr));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-folder-chip-") + leave));
        QVERIFY(scene.click(QStringLiteral("fm-folder-chip-") + leave));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-breadcrumb-text")), QStringLiteral("文件柜 / 人事 / 请假"));

        QVERIFY(scene.longPress(QStringLiteral("fm-breadcrumb"), QStringLiteral("fm-act-delete")));
        QVERIFY(scene.click(QStringLiteral("fm-act-delete")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-delete-folder-ok")));
        QVERIFY(scene.click(QStringLiteral("fm-delete-folder-ok")));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-breadcrumb-text")), QStringLiteral("文件柜 / 人事"));
        QCOMPARE(CabinetViewChoices::of(*scene.container).fmCurrentFolderProvider().value(), hr);
        QVERIFY(!waitFor(scene.db.cabinetDao().getFolder(sick)));

        // "新建子文件夹" is asked for; the folder goes before the name is confirmed.
        QVERIFY(scene.longPress(QStringLiteral("fm-breadcrumb"), QStringLiteral("fm-act-newsub")));
        QVERIFY(scene.click(QStringLiteral("fm-act-newsub")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-name-field")));
        scene.setFieldText(QStringLiteral("fm-name-field"), QStringLiteral("调动"));
        waitFor(scene.db.cabinetDao().deleteFolder(hr));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-breadcrumb-text")), QStringLiteral("文件柜"));
        QCOMPARE(CabinetViewChoices::of(*scene.container).fmCurrentFolderProvider().value(),
                 QStringLiteral("cabinet-root"));
        QVERIFY(scene.click(QStringLiteral("fm-name-ok")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("上级文件夹已不存在，未新建")));
        QCOMPARE(waitFor(scene.db.cabinetDao().getFolders()).size(), size_t(1));
    }

    // "添加" inside a folder collects into it, and the toast names the folder.
    void collectingInsideAFolderFilesIntoIt()
    {
        CabinetScene scene;
        const QString folder = scene.addFolder(QStringLiteral("2026年公文"));
        QVERIFY(scene.loadUntil(kView, QStringLiteral("fm-breadcrumb")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-folder-chip-") + folder));
        QVERIFY(scene.click(QStringLiteral("fm-folder-chip-") + folder));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-breadcrumb-text")), QStringLiteral("文件柜 / 2026年公文"));
        QVERIFY(scene.click(QStringLiteral("fm-add-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("collect-sheet")));
        auto *sheet = scene.item(QStringLiteral("collect-sheet"))->findChild<CollectSheetState *>();
        QVERIFY(sheet);
        FakeFileOpenPicker files;
        files.next = PickedFile{QStringLiteral("转发通知.pdf"), QByteArray("%PDF-1.4")};
        sheet->useFiles(files);
        QVERIFY(scene.click(QStringLiteral("collect-file")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("已收录到「2026年公文」")));
        const std::vector<Attachment> rows = waitFor(scene.db.taskDao().getAllAttachments());
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].folderId(), std::optional<QString>(folder));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-files-title")), QStringLiteral("📄 文件（1）"));
    }

    void takingInAStagedFileFilesItAtTheRoot()
    {
        CabinetScene scene;
        scene.stage(QStringLiteral("in7"), QStringLiteral("转发的通知.pdf"), QByteArray("%PDF-1.4"));
        QVERIFY(scene.loadUntil(kView, QStringLiteral("fm-breadcrumb")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-stage-takein-in7")));
        QVERIFY(!scene.item(QStringLiteral("fm-empty")));
        QVERIFY(scene.click(QStringLiteral("fm-stage-takein-in7")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("「转发的通知.pdf」已入资料库")));
        QTRY_VERIFY(!scene.item(QStringLiteral("fm-staging-section")));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-files-title")), QStringLiteral("📄 文件（1）"));
    }

    void theCabinetPageNarrowsByTagAndSaysWhenNothingMatches()
    {
        CabinetScene scene;
        waitFor(scene.db.taskDao().addCabinetTag(QStringLiteral("财务")));
        waitFor(scene.db.taskDao().addCabinetTag(QStringLiteral("人事")));
        scene.addFile(QStringLiteral("预算.xlsx"), 1, std::nullopt, {QStringLiteral("财务")});
        scene.addFile(QStringLiteral("通知.pdf"), 2);
        QVERIFY(scene.loadUntil(kPage, QStringLiteral("cabinet-search-field")));
        QTRY_COMPARE(scene.text(QStringLiteral("cabinet-count")), QStringLiteral("共 2 份"));
        QVERIFY(scene.shot(QStringLiteral("cabinet_page_400_light")));
        QTRY_VERIFY(scene.item(QStringLiteral("cabinet-chip-财务")));
        QVERIFY(scene.click(QStringLiteral("cabinet-chip-财务")));
        QTRY_COMPARE(scene.text(QStringLiteral("cabinet-count")), QStringLiteral("共 1 份"));
        QVERIFY(scene.click(QStringLiteral("cabinet-chip-人事")));
        QTRY_COMPARE(scene.text(QStringLiteral("cabinet-empty-title")), QStringLiteral("没有匹配的文件"));
        QVERIFY(scene.click(QStringLiteral("cabinet-chip-all")));
        QTRY_COMPARE(scene.text(QStringLiteral("cabinet-count")), QStringLiteral("共 2 份"));
        scene.setFieldText(QStringLiteral("cabinet-search-input"), QStringLiteral("财务"));
        QTRY_COMPARE(scene.text(QStringLiteral("cabinet-count")), QStringLiteral("共 1 份"));
    }

    // A picture kept only on the service (its file is not on this device) shows in its cabinet
    // row and in the preview the row opens, fetched once with the sign-in header into the
    // picture cache; no picture address carries the token.
    void aPictureOnlyOnTheServiceShowsInItsRowAndItsPreview()
    {
        StandInService service;
        QVERIFY(service.start());
        service.seedAccount(QStringLiteral("clerk"), QStringLiteral("secret-pass-1"));
        CabinetScene scene(400, 860, false, service.origin());
        waitFor(scene.container->account().loadCredentials());
        QCOMPARE(waitFor(scene.container->account().authStateProvider()->login(QStringLiteral("clerk"),
                                                                               QStringLiteral("secret-pass-1"))),
                 std::nullopt);
        const QString token = scene.container->account().authStateProvider()->state().token.value_or(QString());
        QVERIFY(!token.isEmpty());

        // A phone's 48-megapixel photo, which Qt refuses to read whole.
        const QString remote =
            service.putFile(QStringLiteral("clerk"), QStringLiteral("jpg"), gradientPhotoJpeg(QSize(8000, 6000)));
        AttachmentsCompanion row =
            AttachmentsCompanion::insert(QStringLiteral("现场照片.jpg"), scene.home.filePath("gone.jpg"));
        row.isImage = true;
        row.remoteUrl = remote;
        row.createdAt = kCabinetNow;
        const qint64 id = waitFor(scene.db.taskDao().insertAttachment(row));
        const QString address = QStringLiteral("image://remote/%1").arg(id);

        QVERIFY(scene.loadUntil(kPage, QStringLiteral("cabinet-search-field")));
        QTRY_VERIFY(scene.item(QStringLiteral("attachment-row-%1").arg(id)));
        QQuickItem *thumb = findItem(scene.window.contentItem(), QStringLiteral("attachment-row-picture-%1").arg(id));
        QVERIFY(thumb);
        QCOMPARE(thumb->property("source").toUrl().toString(), address);
        // Ready, decoded at the row's size (72 high, covered), not the whole picture.
        QTRY_COMPARE(thumb->property("status").toInt(), 1);
        QVERIFY(thumb->isVisible());
        QCOMPARE(thumb->implicitHeight(), 72.0);
        QVERIFY(scene.shot(QStringLiteral("cabinet_remote_picture_row_400")));

        QSignalSpy pushes(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(QStringLiteral("attachment-row-%1").arg(id)));
        QTRY_COMPARE(pushes.count(), 1);
        QVERIFY(scene.showPushed(pushes.at(0).at(0).toUrl(), pushes.at(0).at(1).toMap()));
        QTRY_VERIFY(scene.item(QStringLiteral("preview-viewer")));
        QQuickItem *picture = findItem(scene.window.contentItem(), QStringLiteral("preview-image"));
        QVERIFY(picture);
        QCOMPARE(picture->property("source").toUrl().toString(), address + QStringLiteral("/whole"));
        // The preview asks for the whole picture fitted within its box, read at that size.
        QTRY_COMPARE(picture->property("status").toInt(), 1);
        QCOMPARE(fittedPictureLayerProblem(picture, "fitted-picture", 1), QString());
        QCOMPARE(qRound(picture->implicitWidth() * 3), qRound(picture->implicitHeight() * 4));
        QCOMPARE(picture->property("paintedWidth").toReal(), picture->width());
        QVERIFY(!scene.item(QStringLiteral("preview-file")));
        QVERIFY(scene.shot(QStringLiteral("attachment_preview_remote_400")));

        // One request for both, with the sign-in header; the preview read the kept copy.
        const QList<StandInService::Request> asked = service.requestsTo(remote);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.front().header("Authorization"), "Bearer " + token.toUtf8());
        QVERIFY(asked.front().query.isEmpty());
        QStringList sources;
        cabinetImageSourcesBelow(scene.window.contentItem(), sources);
        QVERIFY(sources.contains(address));
        for (const QString &source : std::as_const(sources))
            QVERIFY2(!source.contains(token), qPrintable(source));
    }

    void gallery_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("400 light") << 400 << false;
        QTest::newRow("400 dark") << 400 << true;
        QTest::newRow("1280 light") << 1280 << false;
    }

    void gallery()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        CabinetScene scene(width, width > 600 ? 800 : 860, dark);
        fillCabinet(scene);
        QVERIFY(scene.loadUntil(kView, QStringLiteral("fm-breadcrumb")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-due-bar")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-staging-section")));
        QVERIFY(scene.shot(QStringLiteral("phone_cabinet_%1_%2").arg(width).arg(dark ? "dark" : "light")));
    }
};

LEDRA_QTEST_MAIN(CabinetScreensTest)
#include "cabinet_screens_test.moc"
