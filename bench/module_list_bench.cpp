// A timed run of a module list page ("/module", supplies) at 400 x 860 over a database of N
// supply records with their detail JSON: the time from making the page to the first frame
// drawn with a record row, a search typed over all of them, and the peak memory of the
// process. Run it once per size and compare; the two should stay close:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/module_list_bench 1
//   QT_QPA_PLATFORM=offscreen build-bench/bench/module_list_bench 10000
#include "page_bench.h"
#include "core/db/app_database.h"
#include "core/db/module_items_table.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "pages/records/modules/module_list_state.h"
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

const QDateTime kNow(QDate(2026, 3, 7), QTime(10, 0));

void seed(AppDatabase &db, int count)
{
    waitFor(db.run([count](SqlConnection &c) {
        c.transaction([&] {
            for (int i = 0; i < count; ++i) {
                ModuleItemsCompanion record = ModuleItemsCompanion::insert(
                    WorkModule::supply, QStringLiteral("物资 %1").arg(i), kNow.addSecs(-60 * i), TaskStatus::progress);
                record.detail =
                    QStringLiteral(
                        R"({"title":"物资 %1","spec":"规格%2","qty":"%3","kind":"%4","handler":"经手人%5","sourceUnit":"单位%6"})")
                        .arg(i)
                        .arg(i % 17)
                        .arg(1 + i % 50)
                        .arg(i % 2 ? QStringLiteral("领用") : QStringLiteral("入库"))
                        .arg(i % 23)
                        .arg(i % 11);
                insertRow(c, record);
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
    window.resize(400, 860);
    bool framed = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = true; });

    // The module's records first (the running program reads them on the page's first use
    // too, but apart from the page's own work).
    QElapsedTimer timer;
    timer.start();
    auto &records = container.records().moduleItemsProvider(WorkModule::supply);
    if (!spinUntil([&] { return records.hasValue(); }))
        return 1;
    const qint64 dataMs = timer.restart();
    qint64 searchMs = 0;
    {
        ModuleListState probe;
        probe.setModule(QStringLiteral("supply"));
        probe.attach(container);
        const qint64 stateMs = timer.restart();
        probe.setQuery(QStringLiteral("规格1"));
        searchMs = timer.restart();
        std::printf("list state over the records: %lld ms\n", static_cast<long long>(stateMs));
    }
    timer.restart();

    QQmlComponent component(&engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/records/modules/ModuleListPage.qml")));
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("module"), QStringLiteral("supply")}})));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(400, 860));
    window.show();
    if (!spinUntil([&] { return hasShownItem(window.contentItem(), QLatin1String("module-row-")); })) {
        std::fprintf(stderr, "the record list stayed empty\n");
        return 1;
    }
    // The frame that shows the row; asked for, in case the row came with a frame already drawn.
    framed = false;
    window.requestUpdate();
    if (!spinUntil([&] { return framed; }))
        return 1;
    const qint64 firstFrameMs = timer.elapsed();

    std::printf("records: %d\n", count);
    std::printf("data (the module's records read): %lld ms\n", static_cast<long long>(dataMs));
    std::printf("a search over them: %lld ms\n", static_cast<long long>(searchMs));
    std::printf("page to its first frame with a record row: %lld ms\n", static_cast<long long>(firstFrameMs));
    std::printf("peak RSS: %.1f MB (%.1f MB before the page)\n", peakRssMb(), seededMb);
    return 0;
}
