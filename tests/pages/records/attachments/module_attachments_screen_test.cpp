// The module attachments card, the staged-photo strip and the recording sheets on screen: what
// each shows for a trip or a meeting record, deleting after a long press, the record sheet
// without a recorder and with one played by the test, the staged preview, the player's
// controls, and the gallery at 400 and 1280 wide, light and dark.
#include "app/find_item.h"
#include "core/attachments/attachment_draft.h"
#include "core/db/task_dao.h"
#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "providers/outdoor_photo_staging.h"
#include "support/fake_device_services.h"
#include "support/fake_native_side.h"
#include "support/fitted_picture_checks.h"
#include "support/picture_fixtures.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"
#include "support/screens_dir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

const QDateTime kNow(QDate(2026, 3, 4), QTime(10, 0));

// A file dialog that stays open until the test answers it.
class HeldFilePicker final : public FileOpenPicker
{
public:
    QFuture<std::optional<PickedFile>> pickFile(PickKind) override
    {
        ++calls;
        pending = std::make_shared<QPromise<std::optional<PickedFile>>>();
        pending->start();
        return pending->future();
    }

    int calls = 0;
    std::shared_ptr<QPromise<std::optional<PickedFile>>> pending;
};

// The record's card in a column as wide as a detail sheet, with an edit form's photo button
// and staged strip below it when a staged list is given.
const QByteArray kHost = R"(
import QtQuick
import Ledra

AppPageBackground {
    id: page
    property real recordId: 0
    property string module
    property OutdoorStagedPhotos staged: null

    Column {
        x: (page.width - width) / 2
        y: 24
        width: Math.min(page.width - 32, 520)
        spacing: 16

        ModuleAttachmentsSection {
            width: parent.width
            moduleItemId: page.recordId
            module: page.module
        }
        OutdoorPhotoSection {
            objectName: "form-photo-row"
            visible: page.staged !== null
            width: parent.width
            galleryAllowed: true
            busy: page.staged !== null && page.staged.picking
            onPick: source => page.staged.pick(source)
        }
        OutdoorStagedPhotoStrip {
            visible: page.staged !== null
            width: parent.width
            rows: page.staged ? page.staged.model : null
            onRemove: index => page.staged.remove(index)
        }
    }
    AppToastHost {
        anchors.fill: parent
        z: 1000
    }
}
)";

class AttachmentsScene : public ScreenScene
{
public:
    AttachmentsScene(int width = 400, int height = 860, bool dark = false) : ScreenScene(width, height, dark, kNow)
    {
        makeContainer();
    }

    qint64 addRecord(WorkModule module, const QString &title)
    {
        return waitFor(
            db.taskDao().insertModuleItem(ModuleItemsCompanion::insert(module, title, kNow, TaskStatus::progress)));
    }

    // A picture file: a soft gradient with a lighter band, as a site photo might look.
    QString picture(const QString &name, const QColor &tone)
    {
        QImage image(320, 240, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 320, 240);
        gradient.setColorAt(0, tone.lighter(150));
        gradient.setColorAt(1, tone);
        painter.fillRect(image.rect(), gradient);
        painter.fillRect(QRect(0, 170, 320, 70), QColor(255, 255, 255, 70));
        painter.end();
        QDir().mkpath(home.filePath(QStringLiteral("pics")));
        const QString path = home.filePath(QStringLiteral("pics/") + name);
        image.save(path, "PNG");
        return path;
    }

    qint64 attach(qint64 recordId, const QString &name, const QString &path, bool image)
    {
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, path);
        row.moduleItemId = recordId;
        row.isImage = image;
        return waitFor(db.taskDao().insertAttachment(row));
    }

    bool show(qint64 recordId, const QString &module, OutdoorStagedPhotos *staged = nullptr)
    {
        QQmlComponent component(&engine);
        component.setData(kHost, QUrl(QStringLiteral("qrc:/module_attachments_host.qml")));
        return ScreenScene::show(component,
                                 {{QStringLiteral("recordId"), double(recordId)},
                                  {QStringLiteral("module"), module},
                                  {QStringLiteral("staged"), QVariant::fromValue(staged)}},
                                 false)
               && waitShown(QStringLiteral("module-attachments-title"));
    }

    // The player sheet of a recording, over the whole window.
    bool showPlayer(const QString &name, const QString &path)
    {
        QQmlComponent component(
            &engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/records/attachments/RecordingPlayerSheet.qml")));
        return ScreenScene::show(component, {{QStringLiteral("name"), name}, {QStringLiteral("path"), path}}, false);
    }

protected:
    // The sections are clicked where they are.
    void bringIntoView(QQuickItem *) override {}
};

// A trip record with two site photos and a ticket.
struct TripRecord
{
    qint64 id = 0;
    qint64 photo = 0;
    qint64 ticket = 0;
};

TripRecord fillTrip(AttachmentsScene &scene)
{
    TripRecord trip;
    trip.id = scene.addRecord(WorkModule::trip, QStringLiteral("赴区应急局调研"));
    scene.attach(trip.id, QStringLiteral("现场_1.png"),
                 scene.picture(QStringLiteral("a.png"), QColor(0x3F, 0x8C, 0xC9)), true);
    trip.photo = scene.attach(trip.id, QStringLiteral("现场_2.png"),
                              scene.picture(QStringLiteral("b.png"), QColor(0x4C, 0xAF, 0x7A)), true);
    trip.ticket = scene.attach(trip.id, QStringLiteral("高铁行程单.pdf"), QString(), false);
    return trip;
}

}  // namespace

class ModuleAttachmentsScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QVERIFY(QDir().mkpath(screensDir()));
    }

    void aTripRecordLeadsWithTheSitePhotoButton()
    {
        AttachmentsScene scene;
        const TripRecord trip = fillTrip(scene);
        QVERIFY(scene.show(trip.id, QStringLiteral("trip")));
        QCOMPARE(scene.text(QStringLiteral("module-attachments-title")), QStringLiteral("现场照片与附件"));
        QTRY_COMPARE(scene.text(QStringLiteral("module-attachments-count")), QStringLiteral("  3 份"));
        QVERIFY(scene.item(QStringLiteral("trip-detail-photo-btn")));
        QVERIFY(scene.item(QStringLiteral("outdoor-photo-btn")));
        QVERIFY(!scene.item(QStringLiteral("outdoor-photo-gallery")));
        QVERIFY(!scene.item(QStringLiteral("meeting-record-btn")));
        QVERIFY(!scene.item(QStringLiteral("module-attachments-empty")));
        QTRY_VERIFY(scene.item(QStringLiteral("module-attachment-%1").arg(trip.ticket)));
        QVERIFY(scene.item(QStringLiteral("module-attachment-%1").arg(trip.photo)));
    }

    void recordsWithoutFilesSayHowToAddThem()
    {
        AttachmentsScene scene;
        const qint64 trip = scene.addRecord(WorkModule::trip, QStringLiteral("外出"));
        const qint64 seal = scene.addRecord(WorkModule::seal, QStringLiteral("用章"));
        QVERIFY(scene.show(trip, QStringLiteral("trip")));
        QTRY_COMPARE(scene.text(QStringLiteral("module-attachments-empty")),
                     QStringLiteral("暂无现场照片 · 点上方「现场拍照」或拍文件留档"));

        AttachmentsScene other;
        QVERIFY(other.show(seal, QStringLiteral("seal")));
        QCOMPARE(other.text(QStringLiteral("module-attachments-title")), QStringLiteral("附件"));
        QVERIFY(!other.item(QStringLiteral("trip-detail-photo-btn")));
        QVERIFY(!other.item(QStringLiteral("meeting-record-btn")));
        QVERIFY(other.item(QStringLiteral("module-attachment-add-ocr")));
        QTRY_COMPARE(other.text(QStringLiteral("module-attachments-empty")),
                     QStringLiteral("暂无附件 · 拍照或导入文件挂到这条记录"));
    }

    void aLongPressAsksBeforeDeleting()
    {
        AttachmentsScene scene;
        const TripRecord trip = fillTrip(scene);
        QVERIFY(scene.show(trip.id, QStringLiteral("trip")));
        const QString tile = QStringLiteral("module-attachment-%1").arg(trip.ticket);
        QTRY_VERIFY(scene.item(tile));
        QVERIFY(scene.longPress(tile, QStringLiteral("module-attachment-delete-dialog")));
        QTRY_VERIFY(scene.item(QStringLiteral("module-attachment-delete-dialog")));
        QVERIFY(scene.click(QStringLiteral("module-attachment-delete-confirm")));
        QTRY_VERIFY(!waitFor(scene.db.taskDao().getAttachment(trip.ticket)).has_value());
        QTRY_COMPARE(scene.text(QStringLiteral("module-attachments-count")), QStringLiteral("  2 份"));
        // The grid keeps the removed tile for reuse (culled, not drawn); its count tells.
        QTRY_COMPARE(scene.item(QStringLiteral("module-attachments-grid"))->property("count").toInt(), 2);
    }

    void withoutARecorderTheMeetingSheetSaysSo()
    {
        AttachmentsScene scene;
        const qint64 meeting = scene.addRecord(WorkModule::meeting, QStringLiteral("周例会"));
        QVERIFY(scene.show(meeting, QStringLiteral("meeting")));
        QVERIFY(scene.click(QStringLiteral("meeting-record-btn")));
        QTRY_COMPARE(scene.text(QStringLiteral("record-sheet")), QStringLiteral("录会议"));
        QCOMPARE(scene.text(QStringLiteral("record-sheet-subtitle")),
                 QStringLiteral("仅保存在本机 · 录完挂到本条会议 · 不上传"));
        QVERIFY(scene.click(QStringLiteral("record-start")));
        QTRY_VERIFY(scene.queuedToast(QStringLiteral("当前设备不支持录音")));
        QVERIFY(scene.item(QStringLiteral("record-start")));
        QVERIFY(scene.click(QStringLiteral("record-cancel")));
        QTRY_VERIFY(!scene.item(QStringLiteral("record-sheet")));
    }

    void aMeetingRecordingLandsOnTheRecord()
    {
        AttachmentsScene scene;
        FakeNativeSide recorder(scene.container->devices().platformChannels(), ChannelNames::record);
        recorder.answer(QStringLiteral("start"), QStringLiteral("started"));
        QDir().mkpath(scene.home.filePath(QStringLiteral("rec")));
        const QString clip = scene.home.filePath(QStringLiteral("rec/clip.m4a"));
        {
            QFile file(clip);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("audio");
        }
        recorder.answer(QStringLiteral("stop"), QVariantMap{{"path", clip}, {"seconds", 2}});
        const qint64 meeting = scene.addRecord(WorkModule::meeting, QStringLiteral("周例会"));
        QVERIFY(scene.show(meeting, QStringLiteral("meeting")));
        QVERIFY(scene.click(QStringLiteral("meeting-record-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("record-start")));
        QVERIFY(scene.click(QStringLiteral("record-start")));
        QTRY_VERIFY(scene.item(QStringLiteral("record-timer")));
        QCOMPARE(scene.text(QStringLiteral("record-cancel")), QStringLiteral("取消并丢弃"));
        scene.timers.advance(3000);
        QTRY_COMPARE(scene.text(QStringLiteral("record-timer")), QStringLiteral("3″"));
        QVERIFY(scene.click(QStringLiteral("record-stop")));
        QTRY_VERIFY(scene.queuedToast(QStringLiteral("录音已挂到本条会议（仅本机 · 3″）")));
        QTRY_VERIFY(!scene.item(QStringLiteral("record-sheet")));
        QTRY_COMPARE(scene.text(QStringLiteral("module-attachments-count")), QStringLiteral("  1 份"));
    }

    void theStagedStripDropsAndPreviewsByPosition()
    {
        // Made before the scene, so that the page that shows it goes first.
        FakeImagePicker camera;
        FakeFileOpenPicker files;
        OutdoorStagedPhotos staged;
        AttachmentsScene scene;
        const qint64 trip = scene.addRecord(WorkModule::trip, QStringLiteral("外出"));
        staged.useCamera(camera);
        staged.useFiles(files);
        staged.attach(*scene.container);
        const auto row = [&](const QString &name, const QString &path, bool image) {
            AttachmentDraft draft;
            draft.name = name;
            draft.path = path;
            draft.isImage = image;
            return draft;
        };
        staged.append(
            row(QStringLiteral("一.png"), scene.picture(QStringLiteral("s1.png"), QColor(0xC9, 0x7A, 0x3F)), true));
        staged.append(row(QStringLiteral("方案.pdf"), scene.home.filePath(QStringLiteral("pics/none.pdf")), false));
        staged.append(
            row(QStringLiteral("三.png"), scene.picture(QStringLiteral("s3.png"), QColor(0x3F, 0x6C, 0xC9)), true));
        QVERIFY(scene.show(trip, QStringLiteral("trip"), &staged));
        QTRY_VERIFY(scene.item(QStringLiteral("outdoor-staged-thumb-2")));
        // The form allows the gallery button, but this build's entry offers none.
        QVERIFY(!scene.item(QStringLiteral("outdoor-photo-gallery")));

        QVERIFY(scene.click(QStringLiteral("outdoor-staged-remove-0")));
        QTRY_VERIFY(!scene.item(QStringLiteral("outdoor-staged-thumb-2")));
        QCOMPARE(staged.rows().first().name, QStringLiteral("方案.pdf"));
        QVERIFY(scene.item(QStringLiteral("outdoor-staged-remove-1")));

        QVERIFY(scene.click(QStringLiteral("outdoor-staged-thumb-0")));
        QTRY_COMPARE(scene.text(QStringLiteral("staged-preview-name")), QStringLiteral("方案.pdf"));
        QVERIFY(!scene.item(QStringLiteral("staged-preview-image")));
        QVERIFY(scene.click(QStringLiteral("staged-preview-close")));
        QTRY_VERIFY(!scene.item(QStringLiteral("staged-preview")));

        QVERIFY(scene.click(QStringLiteral("outdoor-staged-thumb-1")));
        QTRY_VERIFY(scene.item(QStringLiteral("staged-preview-image")));
        QVERIFY(scene.click(QStringLiteral("staged-preview")));
        QTRY_VERIFY(!scene.item(QStringLiteral("staged-preview")));
    }

    // A phone's 48-megapixel photo, which Qt refuses to read whole, shows in the staged
    // preview: read at the size shown, and once zoomed in read again, sharper.
    void aPhonesLargePhotoShowsInTheStagedPreview()
    {
        FakeImagePicker camera;
        FakeFileOpenPicker files;
        OutdoorStagedPhotos staged;
        AttachmentsScene scene(1280, 800);
        const qint64 trip = scene.addRecord(WorkModule::trip, QStringLiteral("外出"));
        staged.useCamera(camera);
        staged.useFiles(files);
        staged.attach(*scene.container);
        QDir().mkpath(scene.home.filePath(QStringLiteral("pics")));
        const QString path = scene.home.filePath(QStringLiteral("pics/IMG_0003.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(gradientPhotoJpeg(QSize(8000, 6000)));
        file.close();
        AttachmentDraft draft;
        draft.name = QStringLiteral("IMG_0003.jpg");
        draft.path = path;
        draft.isImage = true;
        staged.append(draft);
        QVERIFY(scene.show(trip, QStringLiteral("trip"), &staged));
        QTRY_VERIFY(scene.item(QStringLiteral("outdoor-staged-thumb-0")));

        QVERIFY(scene.click(QStringLiteral("outdoor-staged-thumb-0")));
        QTRY_VERIFY(scene.item(QStringLiteral("staged-preview-image")));
        QQuickItem *shown = scene.item(QStringLiteral("staged-preview-image"));
        QTRY_COMPARE(shown->property("status").toInt(), 1);
        const QSizeF box(shown->width(), shown->height());
        QCOMPARE(fittedPictureLayerProblem(shown, "fitted-picture", 1), QString());
        QCOMPARE(shown->property("paintedHeight").toReal(), box.height());

        wheelOver(scene.window, shown, 4);
        QTRY_VERIFY(shown->scale() > 1);
        QTRY_VERIFY(fittedPictureLayer(shown, "sharper-picture")->isVisible());
        QCOMPARE(fittedPictureLayerProblem(shown, "sharper-picture", shown->scale()), QString());
    }

    void aBusyPhotoButtonIsDimmedAndIgnoresTaps()
    {
        FakeImagePicker camera;
        HeldFilePicker files;
        OutdoorStagedPhotos staged;
        AttachmentsScene scene;
        const qint64 trip = scene.addRecord(WorkModule::trip, QStringLiteral("外出"));
        staged.useCamera(camera);
        staged.useFiles(files);
        staged.attach(*scene.container);
        QVERIFY(scene.show(trip, QStringLiteral("trip"), &staged));
        QQuickItem *row = scene.item(QStringLiteral("form-photo-row"));
        QVERIFY(row);
        QCOMPARE(row->opacity(), 1.0);
        const QPoint button =
            findShownItem(row, QStringLiteral("outdoor-photo-btn"))->mapToScene(QPointF(20, 20)).toPoint();
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, button);
        QTRY_VERIFY(staged.picking());
        QTRY_COMPARE(row->opacity(), 0.55);
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, button);
        // A second tap while picking asks no second file: a time in which it would be asked.
        QTest::qWait(50);
        QCOMPARE(files.calls, 1);
        files.pending->addResult(std::nullopt);
        files.pending->finish();
        QTRY_VERIFY(!staged.picking());
        QTRY_COMPARE(row->opacity(), 1.0);
    }

    void thePlayerShowsTimesAndJumps()
    {
        AttachmentsScene scene;
        FakeNativeSide audio(scene.container->devices().platformChannels(), ChannelNames::audio);
        audio.answer(QStringLiteral("play"), 61001);
        QVERIFY(scene.showPlayer(QStringLiteral("录音_0304_100000.m4a"), QStringLiteral("/r/1.m4a")));
        QTRY_COMPARE(scene.text(QStringLiteral("m23-total")), QStringLiteral("01:01"));
        QCOMPARE(scene.text(QStringLiteral("m23-pos")), QStringLiteral("00:00"));
        QVERIFY(scene.click(QStringLiteral("m23-fwd15")));
        QTRY_COMPARE(scene.text(QStringLiteral("m23-pos")), QStringLiteral("00:15"));
        QVERIFY(scene.click(QStringLiteral("m23-back30")));
        QTRY_COMPARE(scene.text(QStringLiteral("m23-pos")), QStringLiteral("00:00"));
        QVERIFY(scene.click(QStringLiteral("m23-toggle")));
        QTRY_COMPARE(audio.calls.last().method, QStringLiteral("pause"));
    }

    void withoutAPlayerThePlatformCannotPlay()
    {
        AttachmentsScene scene;
        QVERIFY(scene.showPlayer(QStringLiteral("录音_0304_100000.m4a"), QStringLiteral("/r/1.m4a")));
        QTRY_VERIFY(scene.item(QStringLiteral("m23-unsupported")));
        QVERIFY(!scene.item(QStringLiteral("m23-toggle")));
    }

    void gallery_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("400-light") << 400 << false;
        QTest::newRow("400-dark") << 400 << true;
        QTest::newRow("1280-light") << 1280 << false;
        QTest::newRow("1280-dark") << 1280 << true;
    }

    void gallery()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        const QString suffix =
            QStringLiteral("-%1-%2").arg(width).arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        {
            FakeImagePicker camera;
            FakeFileOpenPicker files;
            OutdoorStagedPhotos staged;
            AttachmentsScene scene(width, 860, dark);
            const TripRecord trip = fillTrip(scene);
            staged.useCamera(camera);
            staged.useFiles(files);
            staged.attach(*scene.container);
            AttachmentDraft draft;
            draft.name = QStringLiteral("新拍.png");
            draft.path = scene.picture(QStringLiteral("new.png"), QColor(0xC9, 0x7A, 0x3F));
            draft.isImage = true;
            staged.append(draft);
            QVERIFY(scene.show(trip.id, QStringLiteral("trip"), &staged));
            QTRY_VERIFY(scene.item(QStringLiteral("module-attachment-%1").arg(trip.ticket)));
            QVERIFY(scene.shot(QStringLiteral("module-attachments-trip") + suffix));
            QVERIFY(scene.click(QStringLiteral("outdoor-staged-thumb-0")));
            QTRY_VERIFY(scene.item(QStringLiteral("staged-preview-image")));
            QVERIFY(scene.shot(QStringLiteral("staged-photo-preview") + suffix));
        }
        {
            AttachmentsScene scene(width, 860, dark);
            FakeNativeSide recorder(scene.container->devices().platformChannels(), ChannelNames::record);
            recorder.answer(QStringLiteral("start"), QStringLiteral("started"));
            const qint64 meeting = scene.addRecord(WorkModule::meeting, QStringLiteral("周例会"));
            scene.attach(meeting, QStringLiteral("会议纪要.docx"), QString(), false);
            QVERIFY(scene.show(meeting, QStringLiteral("meeting")));
            QTRY_VERIFY(scene.item(QStringLiteral("meeting-record-btn")));
            QVERIFY(scene.shot(QStringLiteral("module-attachments-meeting") + suffix));
            QVERIFY(scene.click(QStringLiteral("meeting-record-btn")));
            QTRY_VERIFY(scene.item(QStringLiteral("record-start")));
            QVERIFY(scene.shot(QStringLiteral("record-sheet-idle") + suffix));
            QVERIFY(scene.click(QStringLiteral("record-start")));
            QTRY_VERIFY(scene.item(QStringLiteral("record-timer")));
            scene.timers.advance(75 * 1000);
            QTRY_COMPARE(scene.text(QStringLiteral("record-timer")), QStringLiteral("1′15″"));
            QVERIFY(scene.shot(QStringLiteral("record-sheet-recording") + suffix));
            QVERIFY(scene.click(QStringLiteral("record-cancel")));
            QTRY_VERIFY(!scene.item(QStringLiteral("record-sheet")));
        }
        {
            AttachmentsScene scene(width, 860, dark);
            FakeNativeSide audio(scene.container->devices().platformChannels(), ChannelNames::audio);
            audio.answer(QStringLiteral("play"), 184000);
            QVERIFY(scene.showPlayer(QStringLiteral("录音_0304_100000.m4a"), QStringLiteral("/r/1.m4a")));
            QTRY_COMPARE(scene.text(QStringLiteral("m23-total")), QStringLiteral("03:04"));
            scene.container->devices().platformChannels().sendEvent(ChannelNames::audioPosition, 71000);
            QTRY_COMPARE(scene.text(QStringLiteral("m23-pos")), QStringLiteral("01:11"));
            QVERIFY(scene.shot(QStringLiteral("recording-player") + suffix));
        }
    }
};

LEDRA_QTEST_MAIN(ModuleAttachmentsScreenTest)
#include "module_attachments_screen_test.moc"
