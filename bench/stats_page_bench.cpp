// A timed run of the statistics page at 400 x 860 over a database of N tasks: the time to
// compute the shared statistics values, the time from making the page to its first frame with
// the cockpit filled, the same for a second page over the values already computed, and the
// peak memory of the process. Run it once per size and compare:
//   QT_QPA_PLATFORM=offscreen build/bench/stats_page_bench 1
//   QT_QPA_PLATFORM=offscreen build/bench/stats_page_bench 10000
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

const QDateTime kNow(QDate(2026, 3, 6), QTime(10, 0));
const QString kCategories[] = {QStringLiteral("会议"), QStringLiteral("公文"), QStringLiteral("外出"),
                               QStringLiteral("用章"), QStringLiteral("任务")};

// Tasks created over the last two years, a third of them done a day later.
void seed(AppDatabase &db, int count)
{
    waitFor(db.run([count](SqlConnection &c) {
        c.transaction([&] {
            for (int i = 0; i < count; ++i) {
                const bool done = i % 3 == 0;
                const QDateTime created = kNow.addSecs(-3600LL * (i % (24 * 730)));
                TasksCompanion task = TasksCompanion::insert(
                    QStringLiteral("督办事项 %1").arg(i), TaskSource::oral, created, created.addDays(5),
                    done ? TaskStatus::done : TaskStatus::progress, TaskPriority::mid);
                task.category = kCategories[i % 5];
                task.createdAt = created;
                if (done)
                    task.completedAt = created.addDays(1);
                insertRow(c, task);
            }
        });
    }));
}

bool shown(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name && item->isVisible())
        return true;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (shown(child, name))
            return true;
    }
    return false;
}

// Makes a statistics page in the window and waits for its first frame with the cockpit.
qint64 openPage(QQmlEngine &engine, QQuickWindow &window, std::unique_ptr<QQuickItem> &page)
{
    QElapsedTimer timer;
    timer.start();
    bool framed = false;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = true; });
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/calendar/stats/StatsPage.qml")));
    page.reset(qobject_cast<QQuickItem *>(component.create()));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return -1;
    }
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(400, 860));
    if (!spinUntil([&] { return shown(window.contentItem(), QStringLiteral("stats_domain_knowledge")); }))
        return -1;
    framed = false;
    if (!spinUntil([&] { return framed; }))
        return -1;
    QObject::disconnect(connection);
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

    fixture.makeContainer();
    ProviderContainer &container = *fixture.container;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ProviderContainer::install(&engine, &container);
    QQuickWindow window;
    window.resize(400, 860);
    window.show();

    QElapsedTimer timer;
    timer.start();
    auto &tasks = container.tasks().tasksProvider();
    auto &attachments = container.tasks().allAttachmentsProvider();
    auto &templates = container.reports().docTemplatesProvider();
    if (!spinUntil([&] { return tasks.hasValue() && attachments.hasValue() && templates.hasValue(); }))
        return 1;
    const qint64 queryMs = timer.restart();
    container.calendar().activityStatsProvider().value();
    container.calendar().activityYearProvider().value();
    container.calendar().domainCardsProvider().value();
    container.tasks().taskStatsProvider().value();
    const qint64 statsMs = timer.elapsed();

    std::unique_ptr<QQuickItem> first;
    const qint64 firstMs = openPage(engine, window, first);
    const quint64 revision = container.calendar().activityStatsProvider().revision();
    first.reset();
    std::unique_ptr<QQuickItem> second;
    const qint64 secondMs = openPage(engine, window, second);
    if (firstMs < 0 || secondMs < 0)
        return 1;

    std::printf("tasks: %d\n", count);
    std::printf("queries (tasks, attachments, templates): %lld ms\n", static_cast<long long>(queryMs));
    std::printf("shared statistics values: %lld ms\n", static_cast<long long>(statsMs));
    std::printf("page to its first full frame: %lld ms\n", static_cast<long long>(firstMs));
    std::printf("second page over the shared values: %lld ms (values recomputed: %s)\n",
                static_cast<long long>(secondMs),
                container.calendar().activityStatsProvider().revision() == revision ? "no" : "yes");
    std::printf("peak RSS: %.1f MB\n", peakRssMb());
    return 0;
}
