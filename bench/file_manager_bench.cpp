// A timed run of the desktop file manager at 1280 x 800 over a cabinet of N files, all in the
// root folder (the worst case: one folder lists them all), a tenth of them due within days:
// the time from making the view to the first frame drawn with a file row, the time one star
// takes to reach its row, and the peak memory of the process. Run it once per size and
// compare; the two should stay close:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/file_manager_bench 1
//   QT_QPA_PLATFORM=offscreen build-bench/bench/file_manager_bench 10000
#include "page_bench.h"
#include "core/db/app_database.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "pages/cabinet/desktop/file_manager_desktop_state.h"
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

const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 0));

void seed(AppDatabase &db, const QString &documents, int count)
{
    waitFor(db.run([count, documents](SqlConnection &c) {
        c.transaction([&] {
            for (int i = 0; i < count; ++i) {
                const QString name = QStringLiteral("第%1号 材料.pdf").arg(i);
                AttachmentsCompanion file = AttachmentsCompanion::insert(name, documents + QStringLiteral("/") + name);
                file.createdAt = kNow.addSecs(-i * 60);
                file.tags = i % 4 == 0 ? QStringLiteral(R"(["依据","上级"])") : QStringLiteral("[]");
                if (i % 10 == 0)
                    file.dueDate = kNow.addDays(i % 7 - 2);
                insertRow(c, file);
            }
        });
    }));
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10'000;
    ContainerHome fixture(kNow);
    TempHome &home = fixture.home;
    AppDatabase &db = fixture.db;
    seed(db, home.filePath(QStringLiteral("documents")), count);
    const double seededMb = peakRssMb();

    fixture.makeContainer();
    ProviderContainer &container = *fixture.container;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ProviderContainer::install(&engine, &container);
    QQuickWindow window;
    window.resize(1280, 800);
    bool framed = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = true; });

    // The shared streams first (the running program has them from the start), so that the
    // view's own share of the time shows apart.
    QElapsedTimer timer;
    timer.start();
    auto &folders = container.cabinet().foldersProvider();
    auto &files = container.cabinet().cabinetFilesProvider();
    auto rootLease = container.cabinet().folderFilesProvider(QStringLiteral("cabinet-root"));
    auto &rootFiles = *rootLease;
    if (!spinUntil([&] { return folders.hasValue() && files.hasValue() && rootFiles.hasValue(); }))
        return 1;
    const qint64 dataMs = timer.restart();
    {
        FileManagerDesktopState probe;
        probe.attach(container);
    }
    const qint64 stateMs = timer.restart();

    QQmlComponent component(&engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/cabinet/desktop/FileManagerDesktopView.qml")));
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.create()));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(1280, 800));
    window.show();
    if (!spinUntil([&] { return hasShownItem(window.contentItem(), QLatin1String("fm-file-row-")); })) {
        std::fprintf(stderr, "the file list stayed empty\n");
        return 1;
    }
    framed = false;
    if (!spinUntil([&] { return framed; }))
        return 1;
    const qint64 firstFrameMs = timer.elapsed();

    // One star, from the write to the frame that shows it.
    const qint64 starred = files.valueOrEmpty().front().id();
    timer.restart();
    waitFor(db.cabinetDao().toggleStar(starred));
    if (!spinUntil([&] {
            for (const Attachment &file : rootFiles.valueOrEmpty()) {
                if (file.id() == starred)
                    return file.starFlag();
            }
            return false;
        }))
        return 1;
    framed = false;
    if (!spinUntil([&] { return framed; }))
        return 1;
    const qint64 starMs = timer.elapsed();

    std::printf("files: %d, all in the root folder\n", count);
    std::printf("data (folders, cabinet files, the root's files read): %lld ms\n", static_cast<long long>(dataMs));
    std::printf("file manager state over the data: %lld ms\n", static_cast<long long>(stateMs));
    std::printf("view to its first frame with a file row: %lld ms\n", static_cast<long long>(firstFrameMs));
    std::printf("one star, write to frame: %lld ms\n", static_cast<long long>(starMs));
    std::printf("peak RSS: %.1f MB (%.1f MB before the view)\n", peakRssMb(), seededMb);
    return 0;
}
