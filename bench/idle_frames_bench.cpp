// A window at rest draws nothing: the desktop shell at 1440 x 900 over a guest's data of N
// tasks, a few inputs on the task search field, the pointer gone from the window, and then
// the frames the window draws while nobody touches it. Only the caret's blink may draw (about
// two frames a second while a field has the focus). See README.md.
//   xvfb-run -a -s "-screen 0 1440x900x24" build-bench/bench/idle_frames_bench
//   build-bench/bench/idle_frames_bench --tasks 10000 --idle-ms 5000 --runs 3
#include "shown_item.h"
#include "page_bench.h"
#include "startup_data.h"
#include "app_entry.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickGraphicsConfiguration>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 1440;
constexpr int kHeight = 900;

void progress(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

QPoint centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Runs the event loop for a time: what is measured here is what the window does meanwhile.
void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

// The animations below `root` that run now, each named by its class, its object name and
// the items it sits in (for a report of what keeps the window drawing).
QStringList runningAnimations(QQuickItem *root)
{
    QStringList found;
    const std::function<void(QQuickItem *, const QString &)> visit = [&](QQuickItem *item, const QString &path) {
        const QString here = path + QLatin1Char('/')
                             + (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                             : item->objectName());
        for (QObject *child : item->findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly)) {
            const QVariant running = child->property("running");
            if (!qobject_cast<QQuickItem *>(child) && running.isValid() && running.toBool())
                found << here + QStringLiteral(" > ") + QString::fromLatin1(child->metaObject()->className());
        }
        for (QQuickItem *child : item->childItems())
            visit(child, here);
    };
    visit(root, QString());
    return found;
}

// One way of leaving the search field, typed into the shell and then left alone.
struct Steps
{
    QString name;
    std::function<bool(QQuickWindow &)> run;
};

bool typeIntoSearch(QQuickWindow &window, bool escape)
{
    QQuickItem *field = shownItem(window.contentItem(), QStringLiteral("desktop-search-field"));
    if (!field)
        return false;
    // The pointer comes over the field, as a hand's does, and clicks it.
    const QPoint at = centreOf(field);
    for (int step = 8; step >= 0; --step) {
        QTest::mouseMove(&window, at + QPoint(step * 12, step * 6));
        runFor(16);
    }
    QTest::mouseClick(&window, Qt::LeftButton, {}, at);
    if (!spinUntil([field] { return field->hasActiveFocus(); }, 5'000))
        return false;
    QTest::keyClick(&window, Qt::Key_1);
    QTest::keyClick(&window, Qt::Key_2);
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Backspace);
    if (escape)
        QTest::keyClick(&window, Qt::Key_Escape);
    return spinUntil([field] { return field->property("text").toString().isEmpty(); }, 5'000);
}

const std::vector<Steps> kSteps{
    {QStringLiteral("search_typed_then_escape"), [](QQuickWindow &w) { return typeIntoSearch(w, true); }},
    {QStringLiteral("search_typed"), [](QQuickWindow &w) { return typeIntoSearch(w, false); }},
    {QStringLiteral("empty_detail_clicked"),
     [](QQuickWindow &w) {
         QQuickItem *pane = shownItem(w.contentItem(), QStringLiteral("detail-pane"));
         if (!pane)
             return false;
         QTest::mouseClick(&w, Qt::LeftButton, {}, centreOf(pane));
         return true;
     }},
};

int run(int count, int idleMs, int runs, bool listAnimations)
{
    TempHome home;
    const QDateTime now = QDateTime::currentDateTime();
    progress(QStringLiteral("making a data folder with %1 tasks").arg(count));
    makeDataFolder(home.path(), count, now);
    // The program's own start on that folder (LEDRA_HOME points at it): its boot, its root
    // with the page stack and the sign-in gate, and the desktop shell the guest lands on.
    QQmlEngine engine;
    QQuickWindow window;
    QQuickGraphicsConfiguration graphics = window.graphicsConfiguration();
    graphics.setDepthBufferFor2D(false);
    window.setGraphicsConfiguration(graphics);
    window.resize(kWidth, kHeight);
    if (!ledraAppStart(&engine, &window, 0, nullptr)) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    window.show();
    if (!spinUntil([&] { return hasShownItem(window.contentItem(), QLatin1String("desktop-row-")); }, 120'000)) {
        std::fprintf(stderr, "the task column stayed empty\n");
        return 1;
    }
    runFor(2'000);

    std::atomic<int> frames = 0;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [&frames] { ++frames; }, Qt::DirectConnection);

    std::printf("idle_frames_bench: desktop shell at %dx%d over %d tasks, %s; frames drawn in %d ms after the "
                "steps, the pointer out of the window\n",
                kWidth, kHeight, count, qPrintable(QGuiApplication::platformName()), idleMs);
    for (const Steps &steps : kSteps) {
        std::vector<int> counts;
        for (int round = 0; round < runs; ++round) {
            // From the same start each time: the focus on the shell, the search empty.
            if (QQuickItem *pane = shownItem(window.contentItem(), QStringLiteral("detail-pane")))
                QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(pane));
            runFor(500);
            progress(QStringLiteral("%1, round %2").arg(steps.name).arg(round + 1));
            if (!steps.run(window)) {
                std::fprintf(stderr, "%s: the steps did not run\n", qPrintable(steps.name));
                return 1;
            }
            // The pointer leaves the window, over its top edge.
            QTest::mouseMove(&window, QPoint(window.width() / 2, 2));
            runFor(16);
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&window, &leave);
            // What the inputs set off (the list filtered and back, its rows made) comes first.
            runFor(1'500);
            frames = 0;
            runFor(idleMs);
            counts.push_back(frames.load());
            if (listAnimations) {
                for (const QString &animation : runningAnimations(window.contentItem()))
                    std::fprintf(stderr, "  running: %s\n", qPrintable(animation));
            }
        }
        std::printf("result %s frames=", qPrintable(steps.name));
        for (size_t i = 0; i < counts.size(); ++i)
            std::printf("%s%d", i ? "," : "", counts[i]);
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption tasksOption(QStringLiteral("tasks"), QStringLiteral("Tasks in the data (default 10000)."),
                                         QStringLiteral("count"), QStringLiteral("10000"));
    const QCommandLineOption idleOption(QStringLiteral("idle-ms"),
                                        QStringLiteral("How long the window is left alone (default 5000)."),
                                        QStringLiteral("ms"), QStringLiteral("5000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Rounds of each way (default 3)."),
                                        QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption animationsOption(QStringLiteral("list-animations"),
                                              QStringLiteral("List the animations still running after each round."));
    parser.addOptions({tasksOption, idleOption, runsOption, animationsOption});
    parser.process(app);
    return run(parser.value(tasksOption).toInt(), parser.value(idleOption).toInt(),
               std::max(1, parser.value(runsOption).toInt()), parser.isSet(animationsOption));
}
