// A timed run of the knowledge page at 400 x 860 over a database of N tasks and N files (a
// third task attachments, a third module record attachments, a third cabinet files tagged
// 依据): the time from making the page to the first frame drawn with a file row, and the peak
// memory of the process. Run it once per size and compare; the two should stay close:
//   QT_QPA_PLATFORM=offscreen build/bench/knowledge_bench 1
//   QT_QPA_PLATFORM=offscreen build/bench/knowledge_bench 10000
#include "page_bench.h"
#include "core/db/app_database.h"
#include "core/db/attachments_table.h"
#include "core/db/module_items_table.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "pages/reports/knowledge/knowledge_view_state.h"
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

void seed(AppDatabase &db, int count)
{
    waitFor(db.run([count](SqlConnection &c) {
        c.transaction([&] {
            for (int i = 0; i < count; ++i) {
                TasksCompanion task =
                    TasksCompanion::insert(QStringLiteral("督办事项 %1").arg(i), TaskSource::oral, kNow,
                                           kNow.addDays(2), TaskStatus::progress, TaskPriority::mid);
                task.createdAt = kNow.addSecs(-i);
                insertRow(c, task);
                ModuleItemsCompanion record = ModuleItemsCompanion::insert(
                    WorkModule::meeting, QStringLiteral("例会 %1").arg(i), kNow, TaskStatus::progress);
                insertRow(c, record);
                AttachmentsCompanion file =
                    AttachmentsCompanion::insert(QStringLiteral("材料 %1.pdf").arg(i), QString());
                file.createdAt = kNow.addSecs(-i);
                switch (i % 3) {
                case 0:
                    file.taskId = qint64(i / 3 + 1);
                    file.tags = QStringLiteral(R"(["台账"])");
                    break;
                case 1:
                    file.moduleItemId = qint64(i / 3 + 1);
                    file.tags = QStringLiteral("[]");
                    break;
                default:
                    file.tags = QStringLiteral(R"(["依据","上级"])");
                    break;
                }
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

    // The shared data first (the running program has it from the start), so that the page's
    // own share of the time shows apart.
    QElapsedTimer timer;
    timer.start();
    auto &files = container.tasks().allAttachmentsProvider();
    auto &tasks = container.tasks().tasksProvider();
    auto &records = container.reports().allModuleItemsProvider();
    if (!spinUntil([&] { return files.hasValue() && tasks.hasValue() && records.hasValue(); }))
        return 1;
    const qint64 dataMs = timer.restart();
    // The view's own work over the data: the knowledge base, its chips and its rows.
    {
        KnowledgeViewState probe;
        probe.attach(container);
    }
    const qint64 stateMs = timer.restart();

    QQmlComponent component(&engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/reports/knowledge/KnowledgePage.qml")));
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.create()));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(400, 860));
    window.show();
    if (!spinUntil([&] { return hasShownItem(window.contentItem(), QLatin1String("knowledge-row-")); })) {
        std::fprintf(stderr, "the file list stayed empty\n");
        return 1;
    }
    framed = false;
    if (!spinUntil([&] { return framed; }))
        return 1;
    const qint64 firstFrameMs = timer.elapsed();

    std::printf("files: %d (and %d tasks, %d module records)\n", count, count, count);
    std::printf("data (files, tasks and records read): %lld ms\n", static_cast<long long>(dataMs));
    std::printf("knowledge view state over the data: %lld ms\n", static_cast<long long>(stateMs));
    std::printf("page to its first frame with a file row: %lld ms\n", static_cast<long long>(firstFrameMs));
    std::printf("peak RSS: %.1f MB (%.1f MB before the page)\n", peakRssMb(), seededMb);
    return 0;
}
