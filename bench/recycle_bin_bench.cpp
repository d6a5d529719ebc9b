// A timed run of the recycle bin page at 400 x 800 over a bin of N deleted tasks: the time
// to read the bin, the time from making the page to its first frame drawn with rows, and
// the peak memory of the process. Run it once per size and compare; the two should stay close:
//   QT_QPA_PLATFORM=offscreen build/bench/recycle_bin_bench 1
//   QT_QPA_PLATFORM=offscreen build/bench/recycle_bin_bench 10000
#include "page_bench.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "providers/provider_container.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

namespace {

const QDateTime kNow(QDate(2024, 5, 15), QTime(10, 0));

// Tasks deleted over the last 20 days, none old enough to be purged.
void seed(AppDatabase &db, int count)
{
    waitFor(db.run([count](SqlConnection &c) {
        c.transaction([&] {
            for (int i = 0; i < count; ++i) {
                TasksCompanion task =
                    TasksCompanion::insert(QStringLiteral("已删除的督办事项 %1").arg(i), TaskSource::oral, kNow,
                                           kNow.addDays(i % 30), TaskStatus::progress, TaskPriority::mid);
                task.category = i % 3 == 0 ? QStringLiteral("会议") : QStringLiteral("公文");
                task.createdAt = kNow.addDays(-30);
                task.deletedAt = kNow.addSecs(-(i % (20 * 86400)));
                insertRow(c, task);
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
    AppDatabase &db = fixture.db;
    seed(db, count);
    const double seededMb = peakRssMb();

    fixture.makeContainer();
    ProviderContainer &container = *fixture.container;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ProviderContainer::install(&engine, &container);
    QQuickWindow window;
    window.resize(400, 800);
    bool framed = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = true; });

    // The bin's data first, so that the page's own share of the time shows apart.
    QElapsedTimer timer;
    timer.start();
    auto &bin = container.tasks().recycleBinProvider();
    if (!spinUntil([&] { return bin.hasValue(); })) {
        std::fprintf(stderr, "the bin was never read\n");
        return 1;
    }
    const qint64 dataMs = timer.restart();

    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/tasks/bin/RecycleBinPage.qml")));
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.create()));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(400, 800));
    window.show();
    if (!spinUntil([&] { return hasShownItem(window.contentItem(), QLatin1String("recycle-item-")); })) {
        std::fprintf(stderr, "the bin stayed empty\n");
        return 1;
    }
    // The frame that shows the rows: the next one drawn (asked for, in case the scene is idle).
    framed = false;
    window.update();
    if (!spinUntil([&] { return framed; })) {
        std::fprintf(stderr, "no frame was drawn\n");
        return 1;
    }
    const qint64 firstFrameMs = timer.elapsed();

    std::printf("deleted tasks: %d\n", count);
    std::printf("bin data (query): %lld ms\n", static_cast<long long>(dataMs));
    std::printf("page to its first full frame: %lld ms\n", static_cast<long long>(firstFrameMs));
    std::printf("peak RSS: %.1f MB (%.1f MB before the page)\n", peakRssMb(), seededMb);
    return 0;
}
