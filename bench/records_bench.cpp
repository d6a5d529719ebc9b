// A timed run of the records tab at 400 x 860 over N tasks all filed under 会议, the first
// record category, each with a custom field value: the time from making the page to the first
// frame drawn with a task row, the records view's own work over the data, one category rename
// moving all N tasks in one transaction, and the peak memory of the process. Run it once per
// size and compare; the two should stay close:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/records_bench 1
//   QT_QPA_PLATFORM=offscreen build-bench/bench/records_bench 10000
#include "page_bench.h"
#include "core/custom_fields/task_fields.h"
#include "core/custom_fields/task_fields_cache.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "core/rules/work_categories.h"
#include "pages/records/list/records_view_state.h"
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
    TaskFieldsMap fields;
    waitFor(db.run([count, &fields](SqlConnection &c) {
        c.transaction([&] {
            for (int i = 0; i < count; ++i) {
                // Spread over overdue, today, later and done.
                const int kind = i % 4;
                const QDateTime deadline = kind == 0   ? kNow.addDays(-1 - i % 30)
                                           : kind == 1 ? QDateTime(kNow.date(), QTime(18, 0))
                                                       : kNow.addDays(1 + i % 60);
                TasksCompanion task = TasksCompanion::insert(
                    QStringLiteral("例会 %1").arg(i), TaskSource::oral, kNow.addDays(-5), deadline,
                    kind == 3 ? TaskStatus::done : TaskStatus::progress, TaskPriority::mid);
                task.category = QStringLiteral("会议");
                task.createdAt = kNow.addSecs(-i);
                const qint64 id = insertRow(c, task);
                fields.set(QString::number(id), TaskFieldValues{{QStringLiteral("会议地点"), QStringLiteral("三楼")}});
            }
            upsertRow(
                c, AppSettingsCompanion::insert(QString::fromUtf8(kTaskFieldsSettingKey), encodeTaskFieldsKv(fields)));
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
    auto &tasks = container.tasks().tasksProvider();
    auto &attachments = container.tasks().allAttachmentsProvider();
    auto &categories = container.tasks().allCategoriesProvider();
    if (!spinUntil([&] { return tasks.hasValue() && attachments.hasValue() && categories.hasValue(); }))
        return 1;
    const qint64 dataMs = timer.restart();
    // The view's own work over the data: counts, chips and the category's timeline, then
    // the stored field values (read once on the database worker) and the rows redone with
    // their summaries.
    qint64 stateMs = 0;
    {
        RecordsViewState probe;
        probe.attach(container);
        stateMs = timer.restart();
        if (!spinUntil([&] { return !container.tasks().taskFieldsCacheProvider().state().isEmpty(); }))
            return 1;
        (void)container.records().recordsTimelineGroupsProvider().value();
        drainEvents();
    }
    const qint64 fieldsMs = timer.restart();

    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/records/list/RecordsPage.qml")));
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.create()));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(400, 860));
    window.show();
    if (!spinUntil([&] { return hasShownItem(window.contentItem(), QLatin1String("tl-row-")); })) {
        std::fprintf(stderr, "the timeline stayed empty\n");
        return 1;
    }
    framed = false;
    if (!spinUntil([&] { return framed; }))
        return 1;
    const qint64 firstFrameMs = timer.restart();

    // Renaming the category: the list and all N tasks in one transaction, then the view
    // follows (its chips now show the renamed category last).
    const QStringList renamed =
        renamedCustomList(categories.valueOr({}), QStringLiteral("会议"), QStringLiteral("例会"));
    const int moved =
        waitFor(db.taskDao().saveCategoriesMovingTasks(renamed, QStringLiteral("会议"), QStringLiteral("例会")));
    const qint64 renameMs = timer.restart();
    if (moved != count)
        return 1;

    std::printf("tasks: %d (all under 会议, each with a field value)\n", count);
    std::printf("data (tasks, attachments and categories read): %lld ms\n", static_cast<long long>(dataMs));
    std::printf("records view state over the data: %lld ms\n", static_cast<long long>(stateMs));
    std::printf("field values read (database worker) and rows redone: %lld ms\n", static_cast<long long>(fieldsMs));
    std::printf("page to its first frame with a task row: %lld ms\n", static_cast<long long>(firstFrameMs));
    std::printf("rename moving %d tasks (one transaction): %lld ms\n", moved, static_cast<long long>(renameMs));
    std::printf("peak RSS: %.1f MB (%.1f MB before the page)\n", peakRssMb(), seededMb);
    return 0;
}
