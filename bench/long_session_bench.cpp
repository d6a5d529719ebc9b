// A long session: the task detail page opened and closed for 500 tasks one after another, then
// the desktop file manager moved through 200 folders, each shown to its frame. Prints the live
// database queries, the container's per-task and per-folder providers, the QObjects alive and
// the resident memory before and after each round, and after a second round of the same, so
// that growth shows as a climb from one round to the next. Objects let go with deleteLater are
// deleted after each page and each folder, as the program's event loop would:
//   QT_QPA_PLATFORM=offscreen build/bench/long_session_bench [tasks] [folders]
#include "page_bench.h"
#include "core/db/app_database.h"
#include "core/db/cabinet_dao.h"
#include "core/db/live_watches.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "pages/cabinet/desktop/fm_view_state.h"
#include "providers/provider_container.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

// Qt Core's hook table (exported, declared in a private header): lets the bench count the
// QObjects alive, so that objects kept per page show apart from allocator noise.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

enum LongSessionHook : int { kHookAddQObject = 3, kHookRemoveQObject = 4 };

std::atomic<int> longSessionLiveObjects{0};

void longSessionObjectAdded(QObject *)
{
    ++longSessionLiveObjects;
}

void longSessionObjectRemoved(QObject *)
{
    --longSessionLiveObjects;
}

void countLiveObjects()
{
    qtHookData[kHookAddQObject] = reinterpret_cast<quintptr>(&longSessionObjectAdded);
    qtHookData[kHookRemoveQObject] = reinterpret_cast<quintptr>(&longSessionObjectRemoved);
}

// No event loop runs here, so what the program lets go with deleteLater (finished future
// watchers, delegates a view dropped, nodes of a closed page) stays alive unless asked for, as
// the program's event loop does after each event.
void deleteLetGoObjects()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const QDateTime kLongSessionNow(QDate(2026, 3, 4), QTime(10, 0));

// The resident memory now, in MB (Linux).
double longSessionRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

std::vector<qint64> seedLongSessionTasks(AppDatabase &db, int count)
{
    return waitFor(db.run<std::vector<qint64>>([count](SqlConnection &c) {
        std::vector<qint64> ids;
        c.transaction([&] {
            for (int i = 0; i < count; ++i) {
                TasksCompanion task = TasksCompanion::insert(
                    QStringLiteral("督办事项 %1").arg(i), TaskSource::oral, kLongSessionNow,
                    kLongSessionNow.addSecs(3600LL * (i % 400 - 40)), TaskStatus::progress, TaskPriority::mid);
                task.category = i % 3 == 0 ? QStringLiteral("会议") : QStringLiteral("公文");
                task.workSummary = QStringLiteral("小结 %1").arg(i);
                ids.push_back(insertRow(c, task));
            }
        });
        return ids;
    }));
}

struct SessionPoint
{
    int queries = 0;
    int familyProviders = 0;
    int objects = 0;
    double rssMb = 0;
};

SessionPoint sessionPoint(AppDatabase &db, ProviderContainer &container)
{
    drainEvents();
    deleteLetGoObjects();
    return {liveWatchCount(db), container.familyProviderCount(), longSessionLiveObjects.load(), longSessionRssMb()};
}

void printSessionRow(const char *label, const SessionPoint &point)
{
    std::printf("%-30s live queries %4d   per-task/folder providers %4d   QObjects %6d   RSS %7.1f MB\n", label,
                point.queries, point.familyProviders, point.objects, point.rssMb);
}

bool waitForFrame(bool &framed)
{
    framed = false;
    return spinUntil([&] { return framed; });
}

// Opens the detail page of each task in turn, waits for its frame and closes it again.
bool openAndCloseDetails(QQmlEngine &engine, QQuickWindow &window, const std::vector<qint64> &ids, bool &framed)
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/tasks/detail/TaskDetailPage.qml")));
    for (const qint64 id : ids) {
        std::unique_ptr<QQuickItem> page(
            qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"taskId", id}})));
        if (!page) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        page->setParentItem(window.contentItem());
        page->setSize(window.size());
        if (!spinUntil([&] { return hasShownItem(window.contentItem(), QLatin1String("detail-action-bar")); })
            || !waitForFrame(framed)) {
            std::fprintf(stderr, "the detail of task %lld did not show\n", static_cast<long long>(id));
            return false;
        }
        page.reset();
        deleteLetGoObjects();
    }
    return true;
}

bool browseFolders(ProviderContainer &container, const QStringList &folders, bool &framed)
{
    for (const QString &folder : folders) {
        FmViewState::of(container).fmSelectedFolderProvider().set(folder);
        if (!waitForFrame(framed))
            return false;
        deleteLetGoObjects();
    }
    FmViewState::of(container).fmSelectedFolderProvider().set(QStringLiteral("cabinet-root"));
    return waitForFrame(framed);
}

}  // namespace

int main(int argc, char **argv)
{
    countLiveObjects();
    QGuiApplication app(argc, argv);
    const int taskCount = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    const int folderCount = argc > 2 ? QByteArray(argv[2]).toInt() : 200;
    ContainerHome fixture(kLongSessionNow);
    AppDatabase &db = fixture.db;
    const std::vector<qint64> ids = seedLongSessionTasks(db, taskCount);
    QStringList folders;
    for (int i = 0; i < folderCount; ++i)
        folders.append(
            waitFor(db.cabinetDao().createFolder(QStringLiteral("卷宗 %1").arg(i), QStringLiteral("cabinet-root"))));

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

    // One page of each kind first, so that what the engine keeps for good (compiled files, types,
    // fonts, glyphs) is in the first figure and not counted as growth.
    if (!openAndCloseDetails(engine, window, {ids.front()}, framed))
        return 1;
    QQmlComponent fmComponent(
        &engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/cabinet/desktop/FileManagerDesktopView.qml")));
    std::unique_ptr<QQuickItem> fileManager(qobject_cast<QQuickItem *>(fmComponent.create()));
    if (!fileManager) {
        std::fprintf(stderr, "%s\n", qPrintable(fmComponent.errorString()));
        return 1;
    }
    fileManager->setVisible(false);
    fileManager->setParentItem(window.contentItem());
    fileManager->setSize(QSizeF(1280, 800));
    if (!browseFolders(container, folders.mid(0, 1), framed))
        return 1;

    std::printf("tasks: %d, folders: %d\n", taskCount, folderCount);
    for (int round = 1; round <= 2; ++round) {
        const SessionPoint start = sessionPoint(db, container);
        fileManager->setVisible(false);
        if (!openAndCloseDetails(engine, window, ids, framed))
            return 1;
        const SessionPoint afterDetails = sessionPoint(db, container);
        fileManager->setVisible(true);
        if (!browseFolders(container, folders, framed))
            return 1;
        const SessionPoint afterFolders = sessionPoint(db, container);
        std::printf("round %d\n", round);
        printSessionRow("  before", start);
        printSessionRow(QStringLiteral("  after %1 task details").arg(ids.size()).toUtf8().constData(), afterDetails);
        printSessionRow(QStringLiteral("  after %1 folders").arg(folders.size()).toUtf8().constData(), afterFolders);
    }
    std::printf("peak RSS: %.1f MB\n", peakRssMb());
    return 0;
}
