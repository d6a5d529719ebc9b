// The recycle bin, share picker, event card sheet and share-in page with their real QML over
// a real database: what they show, the clicks that restore, remove, copy and attach, and the
// gallery pictures at 400 and 1280 wide, light and dark.
#include "core/devices/share_in_controller.h"
#include "core/devices/share_in_store.h"
#include "core/attachments/picture_decode.h"
#include "design_system/event_share_card.h"
#include "pages/tasks/share/event_card_photos.h"
#include "pages/tasks/share/event_share_card_view.h"
#include "pages/tasks/share/event_share_sheet_state.h"
#include "recycle_share_scene.h"
#include "support/qt_test_main.h"

#include <QSignalSpy>
#include "support/utf8_text.h"

#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QQmlIncubationController>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {

// A few deleted tasks: one fresh, one with three days left, one with a category.
QList<qint64> seedBin(RecycleShareScene &scene)
{
    const qint64 a = scene.addTask(u8("整理三月督办台账"), u8("公文"));
    const qint64 b = scene.addTask(u8("更新值班通讯录"));
    const qint64 c = scene.addTask(u8("会议室设备报修"), u8("会议"));
    scene.deleteAt(a, RecycleShareScene::kNow.addSecs(-3600));
    scene.deleteAt(b, RecycleShareScene::kNow.addDays(-27));
    scene.deleteAt(c, RecycleShareScene::kNow.addDays(-8));
    return {a, b, c};
}

// A photo with detail in every corner (a wide and a tall one), so that a preview drawn at
// another scale or offset than the saved card shows in its pixels.
QString writeSharePreviewPhoto(RecycleShareScene &scene, qint64 taskId, int index, QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(QColor::fromHsv(index * 110 % 360, 90, 230));
    QPainter painter(&photo);
    for (int i = 0; i < 40; ++i) {
        painter.setPen(QPen(QColor::fromHsv((index * 50 + i * 23) % 360, 220, 160), 3));
        painter.drawLine(i * size.width() / 40, 0, size.width() - i * size.width() / 40, size.height());
    }
    painter.end();
    const QString path = scene.home.filePath(QStringLiteral("preview-photo-%1.png").arg(index));
    photo.save(path, "PNG");
    AttachmentsCompanion file;
    file.taskId = taskId;
    file.name = QStringLiteral("preview-photo-%1.png").arg(index);
    file.path = path;
    file.isImage = true;
    waitFor(scene.db.taskDao().insertAttachment(file));
    return path;
}

}  // namespace

// Whether the window shows the card view's picture at the view's place: the middle of the
// picture (clear of the cut corners), pixel for pixel where the window draws it unscaled.
static bool rssCardShownWhereItsViewIs(QQuickWindow &window, const EventShareCardView &view)
{
    const QImage shown = view.shownImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal ratio = window.effectiveDevicePixelRatio();
    if (shown.isNull() || shown.width() != qRound(view.width() * ratio))
        return false;
    const QImage grabbed = window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QPoint origin = (view.mapToScene(QPointF(0, 0)) * ratio).toPoint();
    const QRect middle(shown.width() / 4, shown.height() / 4, shown.width() / 2, shown.height() / 2);
    const QImage onScreen = grabbed.copy(middle.translated(origin));
    const QImage picture = shown.copy(middle);
    // Within two levels: over the dark page the software renderer's result can be a level off.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = onScreen.pixel(x, y);
            const QRgb b = picture.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2
                || std::abs(qBlue(a) - qBlue(b)) > 2 || std::abs(qAlpha(a) - qAlpha(b)) > 2)
                return false;
        }
    }
    return true;
}

// The mean difference per colour channel between a picture and the same-sized `other`, over
// the opaque pixels of the picture (the cut corners of a preview left out); -1 when fewer than
// nine in ten of its pixels are opaque.
static double rssMeanDifferenceOverOpaque(const QImage &picture, const QImage &other)
{
    double difference = 0;
    qint64 opaque = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            if (qAlpha(a) < 255)
                continue;
            const QRgb b = other.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            ++opaque;
        }
    }
    if (opaque < qint64(picture.width()) * picture.height() * 9 / 10)
        return -1;
    return difference / (3.0 * double(opaque));
}

// The largest difference of one colour channel between two pictures of the same size (-1 when
// the sizes differ).
static int rssLargestChannelDifference(const QImage &picture, const QImage &other)
{
    if (picture.size() != other.size())
        return -1;
    int largest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    return largest;
}

class RecycleShareScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void recycleBinRemovesOnlyAfterConfirmingAndRestoresAtOnce()
    {
        RecycleShareScene scene(400, 800);
        const QList<qint64> ids = seedBin(scene);
        QVERIFY(scene.load(QStringLiteral("tasks/bin/RecycleBinPage.qml")));
        const QString second = QString::number(ids.at(1));
        QTRY_VERIFY(scene.item(QStringLiteral("recycle-item-") + second));
        QQuickItem *detail = scene.item(QStringLiteral("recycle-detail-") + second);
        QVERIFY(detail);
        QVERIFY(detail->property("text").toString().endsWith(u8("剩 3 天")));
        QCOMPARE(detail->property("color").value<QColor>(), Theme::of(&scene.engine)->palette().danger);

        // Cancelling removes nothing.
        QVERIFY(scene.click(QStringLiteral("recycle-purge-") + second));
        QTRY_VERIFY(scene.item(QStringLiteral("recycle-purge-cancel")));
        QCOMPARE(scene.item(QStringLiteral("confirmText"))->property("text").toString(),
                 u8("「更新值班通讯录」将被彻底删除，不可恢复。确定继续？"));
        QVERIFY(scene.click(QStringLiteral("recycle-purge-cancel")));
        // The sheet has gone and whatever the tap set off on the database has run.
        QVERIFY(scene.waitGone(QStringLiteral("recycle-purge-cancel")));
        settle(scene.db);
        QVERIFY(waitFor(scene.db.taskDao().getById(ids.at(1))));

        QVERIFY(scene.click(QStringLiteral("recycle-purge-") + second));
        QTRY_VERIFY(scene.item(QStringLiteral("recycle-purge-ok")));
        QVERIFY(scene.click(QStringLiteral("recycle-purge-ok")));
        QTRY_VERIFY(!scene.item(QStringLiteral("recycle-item-") + second));
        QTRY_COMPARE(scene.toastText(), u8("已彻底删除"));
        QVERIFY(!waitFor(scene.db.taskDao().getById(ids.at(1))));

        const QString first = QString::number(ids.at(0));
        QVERIFY(scene.click(QStringLiteral("recycle-restore-") + first));
        QTRY_VERIFY(!scene.item(QStringLiteral("recycle-item-") + first));
        QTRY_VERIFY(scene.showsToast(u8("已恢复「整理三月督办台账」")));
    }

    void recycleBinGallery_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("empty");
        QTest::newRow("400 light") << 400 << false << false;
        QTest::newRow("400 dark") << 400 << true << false;
        QTest::newRow("1280 light") << 1280 << false << false;
        QTest::newRow("1280 dark") << 1280 << true << false;
        QTest::newRow("400 empty") << 400 << false << true;
    }

    void recycleBinGallery()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(bool, empty);
        RecycleShareScene scene(width, 800, dark);
        const QList<qint64> deleted = empty ? QList<qint64>() : seedBin(scene);
        const QString firstEntry = QStringLiteral("recycle-preview-entry-%1").arg(deleted.value(0));
        QVERIFY(scene.load(QStringLiteral("tasks/bin/RecycleBinPage.qml")));
        if (empty) {
            QTRY_VERIFY(scene.item(QStringLiteral("recycle-empty")));
        } else {
            QTRY_VERIFY(scene.item(QStringLiteral("recycle-list")));
            QTRY_VERIFY(scene.item(firstEntry));
        }
        QVERIFY(scene.shot(QStringLiteral("recycle_bin_%1_%2%3.png")
                               .arg(width)
                               .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                               .arg(empty ? QStringLiteral("_empty") : QString())));
        if (empty)
            return;
        QVERIFY(scene.click(firstEntry));
        QTRY_VERIFY(scene.item(QStringLiteral("recycle-preview-title")));
        QVERIFY(scene.shot(QStringLiteral("recycle_preview_%1_%2.png")
                               .arg(width)
                               .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))));
    }

    void sharePickerCopiesTheReportAndReportsTheMissingShareSheetGallery_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("400 light") << 400 << false;
        QTest::newRow("1280 dark") << 1280 << true;
    }

    void sharePickerCopiesTheReportAndReportsTheMissingShareSheetGallery()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        RecycleShareScene scene(width, 800, dark);
        const qint64 id = scene.addTask(u8("筹备季度安全检查会"), u8("会议"));
        QVERIFY(scene.load(QStringLiteral("tasks/bin/RecycleBinPage.qml")));
        QQuickItem *picker = TaskShareScreens::of(&scene.engine)->showSharePicker(scene.page(), double(id));
        QVERIFY(picker);
        QTRY_VERIFY(scene.item(QStringLiteral("task-share-opt-text")));
        const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
        QVERIFY(scene.shot(QStringLiteral("share_picker_%1_%2.png").arg(width).arg(mode)));

        QVERIFY(scene.click(QStringLiteral("task-share-opt-text")));
        QTRY_VERIFY(scene.item(QStringLiteral("task-share-text-preview")));
        QTRY_VERIFY(scene.item(QStringLiteral("task-share-text-preview"))
                        ->property("text")
                        .toString()
                        .startsWith(u8("【任务】筹备季度安全检查会")));
        QVERIFY(!scene.item(QStringLiteral("task-share-att-switch")));
        QVERIFY(scene.shot(QStringLiteral("share_picker_text_%1_%2.png").arg(width).arg(mode)));
        QVERIFY(scene.click(QStringLiteral("task-share-text-copy")));
        QTRY_VERIFY(scene.showsToast(u8("已复制")));
        QCOMPARE(scene.clipboard.text,
                 scene.item(QStringLiteral("task-share-text-preview"))->property("text").toString());

        QVERIFY(scene.click(QStringLiteral("task-share-back")));
        QTRY_VERIFY(scene.item(QStringLiteral("task-share-opt-card")));
        QVERIFY(scene.click(QStringLiteral("task-share-opt-card")));
        QTRY_VERIFY(scene.item(QStringLiteral("event-share-sheet")));
        QVERIFY(!scene.item(QStringLiteral("task-share-picker")));
        // The card's picture is on screen where its view is, inside the sheet, with the page
        // around it (strips added after the first frame once landed at the window's origin).
        auto *view = qobject_cast<EventShareCardView *>(scene.item(QStringLiteral("event-card-capture")));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->upToDate() && !view->shownImage().isNull(), 20000);
        // The card fades in as its body arrives; compare and shoot it once it is opaque.
        QQuickItem *sheet = scene.item(QStringLiteral("event-share-layer"));
        QVERIFY(sheet);
        auto *card = sheet->property("card").value<QQuickItem *>();
        QVERIFY(card);
        QTRY_COMPARE(card->opacity(), 1.0);
        QTRY_VERIFY(rssCardShownWhereItsViewIs(scene.window, *view));
        QVERIFY(scene.shot(QStringLiteral("event_share_sheet_%1_%2.png").arg(width).arg(mode)));
        QVERIFY(scene.click(QStringLiteral("event-share-close")));
        QTRY_VERIFY(!scene.item(QStringLiteral("event-share-sheet")));
    }

    // The preview is a picture drawn off the UI thread; it must be the card that is saved:
    // at the sheet's width it is the saved PNG scaled down, at the saved width without cut
    // corners it equals the saved PNG pixel for pixel, and the window shows it unscaled.
    void theCardPreviewShowsTheSavedCard()
    {
        RecycleShareScene scene(1280, 900);
        const qint64 id = scene.addTask(u8("现场检查照片整理"), u8("会议"));
        writeSharePreviewPhoto(scene, id, 0, QSize(800, 600));
        writeSharePreviewPhoto(scene, id, 1, QSize(450, 800));
        QVERIFY(
            scene.load(QStringLiteral("tasks/share/EventShareSheet.qml"), {{QStringLiteral("taskId"), double(id)}}));
        QTRY_VERIFY(scene.page()->property("ready").toBool());
        auto *view = qobject_cast<EventShareCardView *>(scene.item(QStringLiteral("event-card-capture")));
        QVERIFY(view);
        auto *state = scene.page()->findChild<EventShareSheetState *>();
        QVERIFY(state);
        QTRY_VERIFY_WITH_TIMEOUT(state->card() && !state->photos().pending()
                                     && !state->card()->rectOf(QStringLiteral("event-card-photo-1")).isEmpty()
                                     && view->upToDate(),
                                 20000);

        // As the sheet shows it: the preview's width in device pixels, the corners cut.
        const qreal ratio = scene.window.effectiveDevicePixelRatio();
        const QImage preview = view->shownImage();
        QCOMPARE(preview.width(), qRound(view->width() * ratio));
        QVERIFY(std::abs(preview.height() - state->card()->height() * preview.width() / EventShareCard::kWidth) < 1);
        QCOMPARE(qAlpha(preview.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(preview.pixel(preview.width() / 2, preview.height() / 2)), 255);

        const QImage saved = QImage::fromData(state->capturePng()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(saved.width(), 1080);
        // Uncut, the preview is the saved card scaled down: layout, text and photos in place
        // (only the edges of glyphs and lines differ with the scaling).
        view->setRadius(0);
        QTRY_VERIFY(view->upToDate());
        const QImage uncut = view->shownImage();
        const QImage scaledDown = saved.scaled(uncut.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(uncut.size(), preview.size());
        QCOMPARE(qAlpha(uncut.pixel(0, 0)), 255);
        const double meanDifference = rssMeanDifferenceOverOpaque(uncut, scaledDown);
        QVERIFY2(meanDifference >= 0 && meanDifference < 4, qPrintable(QString::number(meanDifference)));

        view->setWidth(1080 / ratio);
        QTRY_VERIFY(view->upToDate());
        QCOMPARE(view->shownImage(), saved);

        // On screen: moved to the window's corner, the window shows the saved card's pixels.
        view->setParentItem(scene.window.contentItem());
        view->setPosition(QPointF(0, 0));
        view->setZ(5000);
        QVERIFY(scene.waitPolished());
        const QImage grabbed = scene.window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QSize shown(std::min(saved.width(), grabbed.width()), std::min(saved.height(), grabbed.height()));
        QCOMPARE(grabbed.copy(QRect(QPoint(0, 0), shown)), saved.copy(QRect(QPoint(0, 0), shown)));
    }

    // Opened as the program opens it, the sheet shows its barrier at once and makes its body
    // after its first frame; once that is made and the card has faded in, the window shows
    // the saved card's picture where the preview is (the part the preview area shows).
    void theOpenedSheetShowsTheSavedCardOnceReady()
    {
        RecycleShareScene scene(1280, 900);
        const qint64 id = scene.addTask(u8("现场检查照片整理"), u8("会议"));
        writeSharePreviewPhoto(scene, id, 0, QSize(800, 600));
        writeSharePreviewPhoto(scene, id, 1, QSize(450, 800));
        QVERIFY(scene.load(QStringLiteral("tasks/bin/RecycleBinPage.qml")));
        QPointer<QQuickItem> sheet = TaskShareScreens::of(&scene.engine)->showEventShare(scene.page(), double(id));
        QVERIFY(sheet);
        auto *card = sheet->property("card").value<QQuickItem *>();
        QVERIFY(card);
        QVERIFY(!sheet->property("ready").toBool());
        QVERIFY(!card->isVisible());
        QVERIFY(!scene.item(QStringLiteral("event-share-sheet")));
        QVERIFY(scene.item(QStringLiteral("shareBarrier")));

        QTRY_VERIFY(sheet->property("ready").toBool());
        auto *view = qobject_cast<EventShareCardView *>(scene.item(QStringLiteral("event-card-capture")));
        QVERIFY(view);
        auto *state = sheet->findChild<EventShareSheetState *>();
        QVERIFY(state);
        QTRY_VERIFY_WITH_TIMEOUT(state->card() && !state->photos().pending()
                                     && !state->card()->rectOf(QStringLiteral("event-card-photo-1")).isEmpty()
                                     && view->upToDate(),
                                 20000);
        QTRY_COMPARE(card->opacity(), 1.0);
        QVERIFY(card->isVisible());

        // The part of the preview inside its scrolling area, in window pixels, clear of the
        // cut corners.
        QQuickItem *area = view->parentItem();
        while (area && !area->clip())
            area = area->parentItem();
        QVERIFY(area);
        const qreal ratio = scene.window.effectiveDevicePixelRatio();
        const int inset = qRound(16 * ratio);
        QImage shown;
        QImage grabbedPart;
        QRect compared;
        // The window shows the preview's picture there, pixel for pixel, once the sheet has
        // come to rest and the frame with the picture has been drawn. Pixel for pixel within one
        // step of a colour channel: where the software renderer draws only the changed part of
        // the window, the preview at its half-pixel position blends a step off the whole-window
        // drawing (seen on a busy machine, where the last picture came after the sheet's frame).
        const auto windowShowsThePicture = [&] {
            const QRectF viewRect = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
            const QRectF shownRect =
                viewRect.intersected(area->mapRectToScene(QRectF(0, 0, area->width(), area->height())));
            if (shownRect.height() <= 100)
                return false;
            shown = view->shownImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            compared =
                QRect(qRound((shownRect.left() - viewRect.left()) * ratio) + inset,
                      qRound((shownRect.top() - viewRect.top()) * ratio) + inset,
                      qRound(shownRect.width() * ratio) - 2 * inset, qRound(shownRect.height() * ratio) - 2 * inset);
            const QImage grabbed = scene.window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            grabbedPart = grabbed.copy(compared.translated((viewRect.topLeft() * ratio).toPoint()));
            const int largest = rssLargestChannelDifference(grabbedPart, shown.copy(compared));
            return shown.width() == qRound(viewRect.width() * ratio) && largest >= 0 && largest <= 1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(windowShowsThePicture(), 20000);
        // ...and that picture is the saved card scaled down (only the edges of glyphs, lines
        // and photos differ with the scaling; the cut corners are left out).
        const QImage saved = QImage::fromData(state->capturePng()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(saved.width(), 1080);
        const QImage scaledDown = saved.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double meanDifference = rssMeanDifferenceOverOpaque(shown, scaledDown);
        QVERIFY2(meanDifference >= 0 && meanDifference < 4, qPrintable(QString::number(meanDifference)));
    }

    void closingTheSheetLeavesNoCardWorkBehind_data()
    {
        QTest::addColumn<bool>("whenReady");
        QTest::newRow("before its body is made") << false;
        QTest::newRow("once its body shows") << true;
    }

    // The sheet is closed before its body is made (made only when the test lets the engine
    // incubate), when its state has not started yet, or once the body shows, while its photos
    // wait to be decoded (the first one held back): the sheet and its state go, the photos still
    // waiting are never decoded, and the card's threads are idle once the one under way ends.
    void closingTheSheetLeavesNoCardWorkBehind()
    {
        QFETCH(bool, whenReady);
        RecycleShareScene scene(1280, 900);
        const qint64 id = scene.addTask(u8("现场检查照片整理"), u8("会议"));
        for (int i = 0; i < 6; ++i)
            writeSharePreviewPhoto(scene, id, i, QSize(400, 300));
        QVERIFY(scene.load(QStringLiteral("tasks/bin/RecycleBinPage.qml")));
        // The task and its files already read, as when the sheet opens from the task's detail:
        // the sheet asks for its photos as it is made.
        const auto row = scene.container->tasks().taskByIdProvider(id);
        const auto files = scene.container->tasks().taskAttachmentsProvider(id);
        QTRY_VERIFY(row->latest() && files->latest() && files->latest()->size() == 6);

        std::atomic<int> decodes = 0;
        std::atomic<bool> released = false;
        // However the test ends, the decode held back goes on and ends before what it uses goes.
        const auto releaseAtEnd = qScopeGuard([&] {
            released = true;
            eventCardThread(EventCardThread::photos).waitForDone();
            eventCardThread(EventCardThread::card).waitForDone();
        });
        QQmlIncubationController held;
        scene.engine.setIncubationController(&held);
        QQmlComponent component(&scene.engine,
                                QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/tasks/share/EventShareSheet.qml")));
        QPointer<QQuickItem> sheet = qobject_cast<QQuickItem *>(component.beginCreate(scene.engine.rootContext()));
        QVERIFY2(sheet, qPrintable(component.errorString()));
        sheet->setProperty("taskId", double(id));
        QPointer<EventShareSheetState> state = sheet->findChild<EventShareSheetState *>();
        QVERIFY(state);
        state->photos().useDecoder([&](const QString &path, const QSize &bound) {
            ++decodes;
            // The decode holds its worker thread until the test lets it go.
            while (!released)
                QThread::msleep(1);
            return decodePictureWithin(path, bound);
        });
        component.completeCreate();
        QObject::connect(sheet, SIGNAL(closed()), sheet, SLOT(deleteLater()));
        sheet->setParentItem(scene.window.contentItem());
        // The body is made once the sheet's first frame is on screen; the state starts with it
        // and asks for the photos.
        QTRY_VERIFY(sheet->property("drawn").toBool());
        QTRY_VERIFY(held.incubatingObjectCount() > 0);
        QVERIFY(!sheet->property("ready").toBool());
        for (int round = 0; whenReady && round < 2000 && !sheet->property("ready").toBool(); ++round) {
            held.incubateFor(5);
            QCoreApplication::processEvents();
        }
        QCOMPARE(sheet->property("ready").toBool(), whenReady);
        if (whenReady)
            QTRY_VERIFY(state->photos().pending());
        else
            QVERIFY(!state->photos().pending());

        QVERIFY(QMetaObject::invokeMethod(sheet, "close"));
        QTRY_VERIFY(!sheet);
        QVERIFY(!state);
        released = true;
        QVERIFY(eventCardThread(EventCardThread::photos).waitForDone(20000));
        QVERIFY(eventCardThread(EventCardThread::card).waitForDone(20000));
        QVERIFY2(decodes <= (whenReady ? 1 : 0), qPrintable(QString::number(decodes)));
        QCOMPARE(eventCardThread(EventCardThread::photos).activeThreadCount(), 0);
        QCOMPARE(eventCardThread(EventCardThread::card).activeThreadCount(), 0);
        // What the finished decode hands back has nowhere to go.
        QCoreApplication::processEvents();
        QVERIFY(!scene.item(QStringLiteral("event-share-sheet")));
    }

    void shareInAttachesAFileToThePickedTaskGallery_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("400 light") << 400 << false;
        QTest::newRow("1280 dark") << 1280 << true;
    }

    void shareInAttachesAFileToThePickedTaskGallery()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        RecycleShareScene scene(width, 800, dark);
        const qint64 task = scene.addTask(u8("迎检材料汇编"));
        scene.addTask(u8("节前安全检查"));
        QDir().mkpath(shareInDir());
        QList<ShareInItem> items;
        const char *names[] = {"关于开展安全检查的通知.pdf", "现场照片.JPG", "值班表.xlsx"};
        for (int i = 0; i < 3; ++i) {
            const QString path = QDir(shareInDir()).filePath(QStringLiteral("in%1").arg(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1536 * (i + 1), 'x'));
            items.append({QStringLiteral("s%1").arg(i),
                          u8(names[i]),
                          path,
                          {},
                          1536 * (i + 1),
                          RecycleShareScene::kNow.addSecs(-600 * i).toMSecsSinceEpoch()});
        }
        scene.prefs.setString(kShareInItemsKey, ShareInItem::listToJson(items));
        QVERIFY(scene.load(QStringLiteral("tasks/share/ShareInPage.qml")));
        QTRY_VERIFY(scene.item(QStringLiteral("share-in-hint")));
        const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
        QVERIFY(scene.shot(QStringLiteral("share_in_%1_%2.png").arg(width).arg(mode)));

        QVERIFY(scene.click(QStringLiteral("share-in-attach-s0")));
        QTRY_VERIFY(scene.item(QStringLiteral("share-in-task-") + QString::number(task)));
        QVERIFY(scene.shot(QStringLiteral("share_in_picker_%1_%2.png").arg(width).arg(mode)));
        // Escape closes the picker and leaves the page where it is.
        QSignalSpy pops(scene.container->shell().navigator(), &AppNavigator::popRequested);
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("share-in-task-") + QString::number(task)));
        QVERIFY(scene.item(QStringLiteral("share-in-hint")));
        QCOMPARE(pops.size(), 0);
        QVERIFY(scene.click(QStringLiteral("share-in-attach-s0")));
        QTRY_VERIFY(scene.item(QStringLiteral("share-in-task-") + QString::number(task)));
        QVERIFY(scene.click(QStringLiteral("share-in-task-") + QString::number(task)));
        QTRY_VERIFY(scene.showsToast(u8("已挂到「迎检材料汇编」")));
        QTRY_VERIFY(!scene.item(QStringLiteral("share-in-attach-s0")));
        QCOMPARE(waitFor(scene.db.taskDao().getTaskAttachments(task)).size(), size_t(1));
    }

    void shareInEmptyPage()
    {
        RecycleShareScene scene(400, 800);
        QVERIFY(scene.load(QStringLiteral("tasks/share/ShareInPage.qml")));
        QTRY_VERIFY(scene.item(QStringLiteral("share-in-empty")));
        QVERIFY(!scene.item(QStringLiteral("share-in-hint")));
        QVERIFY(scene.shot(QStringLiteral("share_in_400_empty.png")));
    }
};

LEDRA_QTEST_MAIN(RecycleShareScreensTest)
#include "recycle_share_screens_test.moc"
