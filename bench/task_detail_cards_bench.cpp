// A timed run of the task detail page of one task with N checklist rows and N/2 attachments:
// the time from making the page to its first frame with the checklist's add field shown, the
// checklist rows and attachment tiles made, the frame intervals while the checklist scrolls
// through all its rows, and the peak memory. Run it once per size and compare:
//   QT_QPA_PLATFORM=offscreen build/bench/task_detail_cards_bench 1
//   QT_QPA_PLATFORM=offscreen build/bench/task_detail_cards_bench 200
#include "page_bench.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/models/checklist_item.h"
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

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QDateTime kNow(QDate(2026, 3, 4), QTime(10, 0));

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

int countMade(QQuickItem *item, const QString &prefix)
{
    int n = item->objectName().startsWith(prefix) ? 1 : 0;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        n += countMade(child, prefix);
    return n;
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    ContainerHome fixture(kNow);
    AppDatabase &db = fixture.db;
    const qint64 id = waitFor(db.taskDao().insertTask(TasksCompanion::insert(
        QStringLiteral("大清单"), TaskSource::oral, kNow, kNow.addDays(3), TaskStatus::progress, TaskPriority::mid)));
    QList<ChecklistItem> items;
    for (int i = 0; i < rows; ++i)
        items << ChecklistItem(QStringLiteral("c%1").arg(i), QStringLiteral("第 %1 项检查内容").arg(i + 1), i % 3 == 0);
    waitFor(db.taskDao().saveChecklist(id, items));
    for (int i = 0; i < rows / 2; ++i) {
        AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("材料%1.pdf").arg(i), QString());
        row.taskId = id;
        waitFor(db.taskDao().insertAttachment(row));
    }

    fixture.makeContainer();
    ProviderContainer &container = *fixture.container;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ProviderContainer::install(&engine, &container);
    QQuickWindow window;
    window.resize(400, 900);
    bool framed = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = true; });
    window.show();

    QElapsedTimer timer;
    timer.start();
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/tasks/detail/TaskDetailPage.qml")));
    std::unique_ptr<QQuickItem> page(
        qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"taskId", id}})));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    page->setParentItem(window.contentItem());
    page->setSize(window.size());
    if (!spinUntil([&] { return shown(window.contentItem(), QStringLiteral("ck-row-item-c0")) != nullptr; }))
        return 1;
    framed = false;
    if (!spinUntil([&] { return framed; }))
        return 1;
    const qint64 firstFrame = timer.elapsed();

    // Scrolls the checklist through all its rows, 40 pixels a frame.
    QQuickItem *body = shown(window.contentItem(), QStringLiteral("checklist-collapse-body"));
    QQuickItem *list = nullptr;
    std::function<void(QQuickItem *)> findList = [&](QQuickItem *item) {
        if (!list && item->inherits("QQuickListView"))
            list = item;
        for (QQuickItem *child : item->childItems())
            findList(child);
    };
    if (body)
        findList(body);
    std::vector<qint64> frames;
    if (list) {
        const qreal end = std::max<qreal>(0, list->property("contentHeight").toReal() - list->height());
        QElapsedTimer frameTimer;
        for (qreal y = 40; y <= end; y += 40) {
            frameTimer.start();
            list->setProperty("contentY", y);
            framed = false;
            if (!spinUntil([&] { return framed; }))
                return 1;
            frames.push_back(frameTimer.elapsed());
        }
    }
    std::sort(frames.begin(), frames.end());

    std::printf("checklist rows: %d, attachments: %d\n", rows, rows / 2);
    std::printf("page to its first full frame: %lld ms\n", static_cast<long long>(firstFrame));
    std::printf("checklist rows made: %d, attachment tiles made: %d\n",
                countMade(window.contentItem(), QStringLiteral("ck-row-item-")),
                countMade(window.contentItem(), QStringLiteral("evidence-thumb-")));
    if (!frames.empty())
        std::printf("checklist scrolling, 40 px a frame: median %lld ms, worst %lld ms over %zu frames\n",
                    static_cast<long long>(frames[frames.size() / 2]), static_cast<long long>(frames.back()),
                    frames.size());
    std::printf("peak RSS: %.1f MB\n", peakRssMb());
    return 0;
}
