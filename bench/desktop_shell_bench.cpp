// A timed run of the desktop shell at 1280 x 800 over a database of N tasks: the time from
// making the home shell to the first frame drawn with the task column filled, and the peak
// memory of the process. Run it once per size and compare; the two should stay close:
//   QT_QPA_PLATFORM=offscreen build/bench/desktop_shell_bench 1
//   QT_QPA_PLATFORM=offscreen build/bench/desktop_shell_bench 10000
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

namespace {

const QDateTime kNow(QDate(2024, 5, 15), QTime(10, 0));

// The tasks spread over the timeline's groups, a tenth of them done.
void seed(AppDatabase &db, int count)
{
    waitFor(db.run([count](SqlConnection &c) {
        c.transaction([&] {
            for (int i = 0; i < count; ++i) {
                const TaskStatus status = i % 10 == 9 ? TaskStatus::done : TaskStatus::progress;
                TasksCompanion task =
                    TasksCompanion::insert(QStringLiteral("督办事项 %1").arg(i), TaskSource::oral, kNow,
                                           kNow.addSecs(3600LL * (i % 400 - 40)), status, TaskPriority::mid);
                task.category = i % 3 == 0 ? QStringLiteral("会议") : QStringLiteral("公文");
                task.remark = QStringLiteral("备注 %1").arg(i);
                task.createdAt = kNow.addSecs(-i);
                insertRow(c, task);
            }
        });
    }));
}

// The peak resident set of this process, in MB.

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
    window.resize(1280, 800);
    bool framed = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = true; });

    // The task list's data first, so that the shell's own share of the time shows apart.
    QElapsedTimer timer;
    timer.start();
    auto &tasks = container.tasks().tasksProvider();
    if (!spinUntil([&] { return tasks.hasValue(); }))
        return 1;
    container.taskList().timelineGroupsProvider().value();
    const qint64 dataMs = timer.restart();

    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/shell/home/HomeShell.qml")));
    std::unique_ptr<QQuickItem> shell(qobject_cast<QQuickItem *>(component.create()));
    if (!shell) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    shell->setParentItem(window.contentItem());
    shell->setSize(QSizeF(1280, 800));
    window.show();
    if (!spinUntil([&] { return hasShownItem(window.contentItem(), QLatin1String("desktop-row-")); })) {
        std::fprintf(stderr, "the task column stayed empty\n");
        return 1;
    }
    framed = false;
    if (!spinUntil([&] { return framed; }))
        return 1;
    const qint64 firstFrameMs = timer.elapsed();

    std::printf("tasks: %d\n", count);
    std::printf("task list data (query and timeline): %lld ms\n", static_cast<long long>(dataMs));
    std::printf("shell to its first full frame: %lld ms\n", static_cast<long long>(firstFrameMs));
    std::printf("peak RSS: %.1f MB (%.1f MB before the shell)\n", peakRssMb(), seededMb);
    return 0;
}
