// The event card sheet of a task with 20 photos of 12 megapixels (4000 x 3000 JPEG, made here):
// the frame intervals from opening the sheet until the card shows all its photos, with an
// animation on screen so that every frame is drawn, against what the sheet's photos cost when
// they were decoded at full size on the UI thread in one go (one frame frozen that long). The
// window shows a line of the program's text before the sheet opens, as the program does:
//   QT_QPA_PLATFORM=offscreen build/bench/event_card_bench [photos]
#include "page_bench.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "design_system/event_share_card.h"
#include "design_system/theme.h"
#include "pages/tasks/share/event_share_sheet_state.h"
#include "providers/provider_container.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

const QDateTime kEventCardNow(QDate(2026, 3, 4), QTime(10, 0));

// A 12-megapixel photo with some detail, so that the JPEG is of a camera's size.
QString writeEventCardPhoto(const QString &path, int index)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 120, 200));
    QPainter painter(&image);
    for (int i = 0; i < 400; ++i) {
        painter.setPen(QPen(QColor::fromHsv((index * 13 + i * 7) % 360, 200, 150), 9));
        painter.drawLine(i * 10, 0, 4000 - i * 10, 3000);
    }
    painter.end();
    image.save(path, "JPG", 90);
    return path;
}

// The CPU time this thread has used, in ms.
double eventCardThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int photoCount = argc > 1 ? QByteArray(argv[1]).toInt() : 20;
    ContainerHome fixture(kEventCardNow);
    TempHome &home = fixture.home;
    AppDatabase &db = fixture.db;

    TasksCompanion task = TasksCompanion::insert(QStringLiteral("现场检查"), TaskSource::oral, kEventCardNow,
                                                 kEventCardNow.addDays(2), TaskStatus::progress, TaskPriority::mid);
    const qint64 taskId = waitFor(db.taskDao().insertTask(task));
    std::fprintf(stderr, "writing %d photos of 12 MP...\n", photoCount);
    QStringList paths;
    for (int i = 0; i < photoCount; ++i) {
        const QString path = writeEventCardPhoto(home.filePath(QStringLiteral("photo-%1.jpg").arg(i)), i);
        paths.append(path);
        AttachmentsCompanion file;
        file.taskId = taskId;
        file.name = QStringLiteral("photo-%1.jpg").arg(i);
        file.path = path;
        file.isImage = true;
        waitFor(db.taskDao().insertAttachment(file));
    }

    // Before: every photo decoded at full size on the UI thread when the card was made.
    QElapsedTimer timer;
    timer.start();
    qint64 fullBytes = 0;
    for (const QString &path : std::as_const(paths)) {
        const QImage full(path);
        fullBytes += full.sizeInBytes();
    }
    const qint64 inlineMs = timer.elapsed();

    fixture.makeContainer();
    ProviderContainer &container = *fixture.container;
    // The program's font and text drawing.
    Theme::applyApplicationFont();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ProviderContainer::install(&engine, &container);
    QQuickWindow window;
    window.resize(1280, 900);
    // As the program's window: objects made asynchronously are made between frames.
    engine.setIncubationController(window.incubationController());
    std::vector<qint64> frameTimes;
    // With LEDRA_BENCH_FRAMES=1 every frame is listed with the UI thread's CPU since the last
    // one and what happened in between (the body made, a layout, the preview's picture).
    const bool listFrames = qEnvironmentVariableIntValue("LEDRA_BENCH_FRAMES") == 1;
    std::vector<double> frameCpu;
    std::vector<QString> frameNotes;
    QString notes;
    QElapsedTimer clockOfFrames;
    clockOfFrames.start();
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        frameTimes.push_back(clockOfFrames.elapsed());
        frameCpu.push_back(eventCardThreadCpuMs());
        frameNotes.push_back(std::exchange(notes, QString()));
    });
    // Something always moving, so that every frame is drawn and a stall shows as a long one.
    QQmlComponent spinner(&engine);
    // A line of the program's own text and an icon beside it: in the program the fonts (the
    // icon font too) are in use long before a sheet opens, so their first load is not counted
    // against the sheet.
    spinner.setData("import QtQuick\nimport Ledra\nRectangle { width: 20; height: 20; color: 'red'\n"
                    "RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite }\n"
                    "Text { x: 30; text: '现场检查 2026-03-04 进行中 No.1'; font: Theme.textFont(13, 600) }\n"
                    "AppIcon { x: 300; name: 'share'; size: 16 } }",
                    QUrl(QStringLiteral("qrc:/qt/qml/Ledra/bench_spinner.qml")));
    std::unique_ptr<QQuickItem> moving(qobject_cast<QQuickItem *>(spinner.create()));
    moving->setParentItem(window.contentItem());
    window.show();
    (void)spinUntil([&] { return frameTimes.size() > 10; });

    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/tasks/share/EventShareSheet.qml")));
    frameTimes.clear();
    frameCpu.clear();
    frameNotes.clear();
    const double cpuAtOpen = eventCardThreadCpuMs();
    timespec monotonicNow{};
    clock_gettime(CLOCK_MONOTONIC, &monotonicNow);
    const double monotonicAtOpen = double(monotonicNow.tv_sec) + double(monotonicNow.tv_nsec) / 1e9;
    clockOfFrames.restart();
    std::unique_ptr<QQuickItem> sheet(
        qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"taskId", double(taskId)}})));
    if (!sheet) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    sheet->setParentItem(window.contentItem());
    sheet->setSize(window.size());
    auto *state = sheet->findChild<EventShareSheetState *>();
    if (listFrames && state) {
        QObject::connect(state, &EventShareSheetState::cardChanged, &window,
                         [&] { notes += QStringLiteral(" layout"); });
        QObject::connect(&state->photos(), &EventCardPhotos::arrived, &window,
                         [&] { notes += QStringLiteral(" photo"); });
    }
    bool sawReady = false;
    bool sawUpToDate = false;
    const QString lastPhoto = QStringLiteral("event-card-photo-%1").arg(photoCount - 1);
    // The preview shows the card once its picture is drawn (a build whose preview paints in
    // the frame has no such property and shows it at once). A sheet whose body is made after
    // its first frame has the preview only once it is ready.
    const auto previewShown = [&] {
        const QVariant ready = sheet->property("ready");
        if (ready.isValid() && !ready.toBool())
            return false;
        QObject *preview = sheet->findChild<QObject *>(QStringLiteral("event-card-capture"));
        const QVariant upToDate = preview ? preview->property("upToDate") : QVariant();
        if (upToDate.toBool() && !sawUpToDate) {
            sawUpToDate = true;
            notes += QStringLiteral(" picture");
        }
        return preview && (!upToDate.isValid() || upToDate.toBool());
    };
    if (!state
        || !spinUntil(
            [&] {
                // The card is laid out with its photos only once all of them are in.
                if (!sawReady && sheet->property("ready").toBool()) {
                    sawReady = true;
                    notes += QStringLiteral(" body");
                }
                return state->card() && !state->card()->rectOf(lastPhoto).isEmpty() && previewShown();
            },
            120'000)) {
        std::fprintf(stderr, "the card did not show its photos\n");
        return 1;
    }
    const qint64 allPhotosMs = clockOfFrames.elapsed();
    const size_t framesBefore = frameTimes.size();
    (void)spinUntil([&] { return frameTimes.size() > framesBefore + 2; });
    std::vector<qint64> intervals;
    qint64 last = 0;
    for (const qint64 at : frameTimes) {
        intervals.push_back(at - last);
        last = at;
    }
    if (listFrames) {
        // On the clock perf records with -k CLOCK_MONOTONIC, to find a frame in a profile.
        std::printf("sheet made at monotonic %.6f s\n", monotonicAtOpen);
        double cpuBefore = cpuAtOpen;
        for (size_t i = 0; i < intervals.size(); ++i) {
            std::printf("frame %2zu at %5lld ms: %4lld ms, UI CPU %5.1f ms%s\n", i,
                        static_cast<long long>(frameTimes[i]), static_cast<long long>(intervals[i]),
                        frameCpu[i] - cpuBefore, qPrintable(frameNotes[i]));
            cpuBefore = frameCpu[i];
        }
    }
    std::vector<qint64> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());

    std::printf("photos: %d of 4000 x 3000, decoded for the card at %d px wide\n", photoCount,
                EventShareCard::photoPixelWidth());
    std::printf("before: full-size decode on the UI thread: %lld ms in one frame (%.0f MB of pixels)\n",
                static_cast<long long>(inlineMs), double(fullBytes) / (1024 * 1024));
    std::printf(
        "after: sheet opened to all photos on the card: %lld ms over %zu frames; its first frame after %lld ms\n",
        static_cast<long long>(allPhotosMs), intervals.size(),
        static_cast<long long>(frameTimes.empty() ? -1 : frameTimes.front()));
    const auto over50 = std::count_if(sorted.begin(), sorted.end(), [](qint64 interval) { return interval > 50; });
    std::printf("after: frame interval median %lld ms, worst %lld ms, %lld over 50 ms; the five longest:",
                static_cast<long long>(sorted[sorted.size() / 2]), static_cast<long long>(sorted.back()),
                static_cast<long long>(over50));
    for (size_t i = sorted.size() > 5 ? sorted.size() - 5 : 0; i < sorted.size(); ++i)
        std::printf(" %lld", static_cast<long long>(sorted[i]));
    std::printf("\n");
    std::printf("peak RSS: %.1f MB\n", peakRssMb());
    return 0;
}
