// A timed run of the phone cabinet (the files mode of the records tab) and of the flat cabinet
// page "/cabinet" at 400 x 860 over a database of N cabinet files in the root folder (every
// tenth with a due date, every twentieth starred) and a few folders: the time from making each
// screen to its first frame drawn with a file row, and the peak memory of the process. Run it
// once per size and compare; the two should stay close:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/cabinet_bench 1
//   QT_QPA_PLATFORM=offscreen build-bench/bench/cabinet_bench 10000
#include "page_bench.h"
#include "core/db/app_database.h"
#include "core/db/attachments_table.h"
#include "core/db/folders_table.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "pages/cabinet/phone/cabinet_flat_view_state.h"
#include "pages/cabinet/phone/cabinet_view_state.h"
#include "providers/provider_container.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

namespace {

const QDateTime kNow(QDate(2024, 5, 15), QTime(10, 0));

void seed(AppDatabase &db, int count)
{
    waitFor(db.run([count](SqlConnection &c) {
        c.transaction([&] {
            for (int i = 0; i < 12; ++i) {
                FoldersCompanion folder = FoldersCompanion::insert(QStringLiteral("fl-bench-%1").arg(i),
                                                                   QStringLiteral("文件夹 %1").arg(i), 0, 0);
                folder.parentId = QStringLiteral("cabinet-root");
                folder.sortOrder = i;
                folder.redFlag = i == 3;
                insertRow(c, folder);
            }
            for (int i = 0; i < count; ++i) {
                AttachmentsCompanion file =
                    AttachmentsCompanion::insert(QStringLiteral("第%1号文件.pdf").arg(i), QString());
                file.createdAt = kNow.addSecs(-60 * i);
                file.tags = QStringLiteral("[]");
                if (i % 10 == 0)
                    file.dueDate = QDateTime(kNow.date(), QTime(0, 0)).addDays(i % 7 - 3);
                if (i % 20 == 0)
                    file.starFlag = true;
                insertRow(c, file);
            }
        });
    }));
}

// Makes the screen in the window and gives the milliseconds to its first frame with a row.
qint64 firstRowFrame(QQmlEngine &engine, QQuickWindow &window, const QString &file, QLatin1String rowPrefix,
                     std::unique_ptr<QQuickItem> &page)
{
    bool framed = false;
    const QMetaObject::Connection link =
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = true; });
    QElapsedTimer timer;
    timer.start();
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/") + file));
    page.reset(qobject_cast<QQuickItem *>(component.create()));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return -1;
    }
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(400, 860));
    window.show();
    if (!spinUntil([&] { return hasShownItem(window.contentItem(), rowPrefix); })) {
        std::fprintf(stderr, "%s: no row\n", qPrintable(file));
        return -1;
    }
    framed = false;
    // A frame that follows the row's arrival (the window is already shown for the second screen).
    window.update();
    if (!spinUntil([&] { return framed; }, 10'000)) {
        std::fprintf(stderr, "%s: no frame\n", qPrintable(file));
        return -1;
    }
    QObject::disconnect(link);
    return timer.elapsed();
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10'000;
    ContainerHome fixture(kNow);
    AppDatabase &db = fixture.db;
    seed(db, count);
    const double seededMb = peakRssMb();

    fixture.makeContainer();
    ProviderContainer &container = *fixture.container;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ProviderContainer::install(&engine, &container);
    QQuickWindow window;
    window.resize(400, 860);

    // The shared data first (the running program has it from the start), so that the screens'
    // own share of the time shows apart.
    QElapsedTimer timer;
    timer.start();
    auto &folders = container.cabinet().foldersProvider();
    auto &files = container.cabinet().cabinetFilesProvider();
    auto rootLease = container.cabinet().folderFilesProvider(QStringLiteral("cabinet-root"));
    auto &root = *rootLease;
    auto &all = container.tasks().allAttachmentsProvider();
    container.cabinet().starredCabinetFilesProvider();
    container.cabinet().dueCabinetFilesProvider();
    if (!spinUntil(
            [&] { return !folders.isLoading() && !files.isLoading() && !root.isLoading() && !all.isLoading(); })) {
        std::fprintf(stderr, "the cabinet did not load\n");
        return 1;
    }
    if (!folders.hasValue() || !files.hasValue() || !root.hasValue()) {
        std::fprintf(stderr, "reading the cabinet failed\n");
        return 1;
    }
    const qint64 dataMs = timer.restart();
    // The view's own work over the data: its rows, stars and due card, made once.
    {
        CabinetViewState probe;
        probe.attach(container);
    }
    const qint64 stateMs = timer.restart();
    {
        CabinetFlatViewState probe;
        probe.attach(container);
    }
    const qint64 flatStateMs = timer.restart();

    std::unique_ptr<QQuickItem> page;
    const qint64 phoneMs = firstRowFrame(engine, window, QStringLiteral("pages/cabinet/phone/CabinetView.qml"),
                                         QLatin1String("fm-file-row-"), page);
    page.reset();
    const qint64 flatMs = firstRowFrame(engine, window, QStringLiteral("pages/cabinet/phone/CabinetPage.qml"),
                                        QLatin1String("attachment-row-"), page);
    if (phoneMs < 0 || flatMs < 0)
        return 1;

    std::printf("cabinet files: %d (12 folders)\n", count);
    std::printf("data (folders and files read): %lld ms\n", static_cast<long long>(dataMs));
    std::printf("phone cabinet state over the data: %lld ms\n", static_cast<long long>(stateMs));
    std::printf("cabinet page state over the data: %lld ms\n", static_cast<long long>(flatStateMs));
    std::printf("phone cabinet to its first frame with a file row: %lld ms\n", static_cast<long long>(phoneMs));
    std::printf("cabinet page to its first frame with a file row: %lld ms\n", static_cast<long long>(flatMs));
    std::printf("peak RSS: %.1f MB (%.1f MB before the screens)\n", peakRssMb(), seededMb);
    return 0;
}
