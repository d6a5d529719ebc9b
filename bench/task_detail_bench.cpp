// A timed run of the task detail page over a database of N tasks: the time from making the
// page to its first frame with the action bar shown, for a plain task and for a task of 30
// stages with a long work summary, the frame intervals while the stage strip pages through
// all its cards, and the peak memory. Run it once per size and compare:
//   QT_QPA_PLATFORM=offscreen build/bench/task_detail_bench 1
//   QT_QPA_PLATFORM=offscreen build/bench/task_detail_bench 10000
#include "page_bench.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "core/stages/task_stage_store.h"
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

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QDateTime kNow(QDate(2026, 3, 4), QTime(10, 0));

void seed(AppDatabase &db, int count)
{
    waitFor(db.run<void>([count](SqlConnection &c) {
        c.transaction([&] {
            for (int i = 0; i < count; ++i) {
                TasksCompanion task = TasksCompanion::insert(QStringLiteral("督办事项 %1").arg(i), TaskSource::oral,
                                                             kNow, kNow.addSecs(3600LL * (i % 400 - 40)),
                                                             TaskStatus::progress, TaskPriority::mid);
                task.category = i % 3 == 0 ? QStringLiteral("会议") : QStringLiteral("公文");
                task.workSummary = QStringLiteral("小结 %1").arg(i);
                task.createdAt = kNow.addSecs(-i);
                insertRow(c, task);
            }
        });
    }));
}

QQuickItem *shown(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name && item->isVisible())
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = shown(child, name))
            return found;
    }
    return nullptr;
}

struct Opened
{
    std::unique_ptr<QQuickItem> page;
    qint64 firstFrameMs = -1;
};

Opened openPage(QQmlEngine &engine, QQuickWindow &window, qint64 taskId, bool &framed)
{
    Opened opened;
    QElapsedTimer timer;
    timer.start();
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/tasks/detail/TaskDetailPage.qml")));
    opened.page.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"taskId", taskId}})));
    if (!opened.page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return opened;
    }
    opened.page->setParentItem(window.contentItem());
    opened.page->setSize(window.size());
    if (!spinUntil([&] { return shown(window.contentItem(), QStringLiteral("detail-action-bar")) != nullptr; }))
        return opened;
    framed = false;
    if (!spinUntil([&] { return framed; }))
        return opened;
    opened.firstFrameMs = timer.elapsed();
    return opened;
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10'000;
    ContainerHome fixture(kNow);
    AppDatabase &db = fixture.db;
    seed(db, count);
    const qint64 plainId = (count + 1) / 2;
    // The staged task: 30 stages, each with a summary of a few hundred characters.
    TasksCompanion staged = TasksCompanion::insert(QStringLiteral("多阶段专项"), TaskSource::oral, kNow,
                                                   kNow.addDays(30), TaskStatus::progress, TaskPriority::mid);
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += QStringLiteral("第%1项工作已按计划推进，材料已归档。").arg(i + 1);
    staged.workSummary = longText;
    const qint64 stagedId = waitFor(db.taskDao().insertTask(staged));
    const QString key = QString::number(stagedId);
    waitFor(enableMultiStages(db, key));
    for (int i = 1; i < 30; ++i) {
        const AddedStage added = waitFor(addStage(db, key, QStringLiteral("阶段%1").arg(i + 1)));
        waitFor(setStageSummary(db, key, added.stageId, longText));
    }

    fixture.makeContainer();
    ProviderContainer &container = *fixture.container;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ProviderContainer::install(&engine, &container);
    QQuickWindow window;
    window.resize(1280, 900);
    bool framed = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = true; });
    window.show();

    Opened plain = openPage(engine, window, plainId, framed);
    plain.page.reset();
    drainEvents();
    // The stage cache is loaded by the first page; the staged page is made with it.
    Opened multi = openPage(engine, window, stagedId, framed);
    if (plain.firstFrameMs < 0 || multi.firstFrameMs < 0) {
        std::fprintf(stderr, "a page did not show\n");
        return 1;
    }
    if (!spinUntil([&] { return shown(window.contentItem(), QStringLiteral("stage-pageview")) != nullptr; }))
        return 1;

    // Pages through the stage strip one card a frame.
    auto *strip = shown(window.contentItem(), QStringLiteral("stage-pageview"));
    std::vector<qint64> frames;
    QElapsedTimer frameTimer;
    for (int i = 1; i < 30; ++i) {
        frameTimer.start();
        strip->setProperty("contentX", 398.0 * i);
        framed = false;
        if (!spinUntil([&] { return framed; }))
            return 1;
        frames.push_back(frameTimer.elapsed());
    }
    std::sort(frames.begin(), frames.end());
    // The same window drawn again with nothing new made: what a frame costs here at all.
    std::vector<qint64> plainFrames;
    for (int i = 0; i < 20; ++i) {
        frameTimer.start();
        strip->setProperty("contentX", 398.0 * 12 + 1 + (i % 2));
        framed = false;
        if (!spinUntil([&] { return framed; }))
            return 1;
        plainFrames.push_back(frameTimer.elapsed());
    }
    std::sort(plainFrames.begin(), plainFrames.end());

    std::printf("tasks: %d\n", count + 1);
    std::printf("plain task, page to its first full frame: %lld ms\n", static_cast<long long>(plain.firstFrameMs));
    std::printf("30-stage task, page to its first full frame: %lld ms\n", static_cast<long long>(multi.firstFrameMs));
    std::printf("stage strip, one card a frame: median %lld ms, worst %lld ms\n",
                static_cast<long long>(frames[frames.size() / 2]), static_cast<long long>(frames.back()));
    std::printf("the same window moved by one pixel: median %lld ms\n",
                static_cast<long long>(plainFrames[plainFrames.size() / 2]));
    std::printf("peak RSS: %.1f MB\n", peakRssMb());
    return 0;
}
