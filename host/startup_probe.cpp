/*
 * Times a window's start-up by listening to its frame signals and prints a line per milestone.
 * Before a frame is synchronised, the UI thread searches the item tree for the home screen and a
 * task row; the render thread copies the findings during synchronisation and stamps the time at
 * the swap. That result is queued back to the UI thread, which reports each milestone once. In
 * scroll mode the row then leads to its list, which is paged on with the swapped frames until it
 * ends, stalls or uses up its time. Both modes finish through the same call of done.
 */
#include "startup_probe.h"

#include "startup_probe_report.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <chrono>
#include <iostream>

#ifdef Q_OS_LINUX
#include <time.h>
#include <unistd.h>
#endif

namespace {

// A scroll that has not reached the end by then stops and says how far it came.
constexpr qint64 kScrollBudgetUs = 120'000'000;
// A list that has not moved on for this many frames in a row is taken to be at its end.
constexpr int kMostStalledFrames = 10;

qint64 monotonicUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// How long the process has been running, from the kernel's record of its start; nothing
// where that cannot be read.
std::optional<qint64> processAgeUs()
{
#ifdef Q_OS_LINUX
    QFile file(QStringLiteral("/proc/self/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = file.readAll();
    // Field 22, counted after the command name (which may hold spaces) closes with ')'.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // The list starts at field 3, so field 22 sits at index 19 and at least 20 entries are needed.
    if (fields.size() < 20)
        return std::nullopt;
    const qint64 startTicks = fields[19].toLongLong();
    timespec now{};
    // The kernel counts the start time from boot with suspended time included, so the current time
    // has to come from the matching clock, not from the steady one.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const qint64 nowUs = qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
    // At 100 ticks a second, 5000 ticks are 50'000'000 us. The age is no finer than one tick.
    return nowUs - startTicks * 1'000'000 / sysconf(_SC_CLK_TCK);
#else
    return std::nullopt;
#endif
}

bool isTaskRow(const QString &name)
{
    // The phone's timeline and to-do rows, and the desktop shell's task rows.
    return name.startsWith(QLatin1String("tl-row-")) || name.startsWith(QLatin1String("todo-row-"))
           || name.startsWith(QLatin1String("desktop-row-"));
}

// Walks the shown part of the tree; stops at the first task row that lies in the window.
void findMarks(QQuickItem *item, const QRectF &window, bool &home, QQuickItem *&row)
{
    // A hidden or fully transparent item takes its whole subtree out of the search.
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    const QString &name = item->objectName();
    if (name == QLatin1String("homeShell"))
        home = true;
    if (isTaskRow(name)) {
        if (item->width() > 0 && item->height() > 0
            && item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).intersects(window))
            row = item;
        return;
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        findMarks(child, window, home, row);
        if (row)
            return;
    }
}

// The nearest flickable above the row that can move vertically.
QQuickItem *scrollableAncestor(QQuickItem *item)
{
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
        if (up->inherits("QQuickFlickable") && up->property("contentHeight").toReal() > up->height() + 1)
            return up;
    }
    return nullptr;
}

}  // namespace

StartupProbe::Options StartupProbe::Options::fromEnvironment()
{
    Options options;
    const QString mode = qEnvironmentVariable("OMBREL_STARTUP_PROBE");
    if (mode.isEmpty())
        return options;
    // Any non-empty value other than "scroll" selects the plain first-rows mode.
    options.mode = mode == QLatin1String("scroll") ? Mode::scroll : Mode::firstRows;
    options.windowSize = parseWindowSize(qEnvironmentVariable("OMBREL_STARTUP_PROBE_WINDOW"));
    return options;
}

StartupProbe::StartupProbe(QQuickWindow &window, Mode mode, std::function<void()> done,
                           std::function<void(const QString &)> print)
    : m_window(window), m_mode(mode), m_done(std::move(done)), m_print(std::move(print))
{
    const qint64 now = monotonicUs();
    // Without a known age the milliseconds count from this constructor.
    m_processStartUs = now - processAgeUs().value_or(0);

    // Direct connections run each handler on the emitting thread at that very moment; a queued one
    // could look at the scene or copy its flags after the frame had moved on.
    connect(
        &window, &QQuickWindow::afterAnimating, this, [this] { lookAtScene(); }, Qt::DirectConnection);
    connect(
        &window, &QQuickWindow::afterSynchronizing, this,
        [this] {
            m_frameHasHome = m_sceneHasHome.load();
            m_frameHasRows = m_sceneHasRows.load();
        },
        Qt::DirectConnection);
    connect(
        &window, &QQuickWindow::frameSwapped, this,
        [this] {
            // The time is taken before the hop to the UI thread, so that a busy UI thread does not
            // lengthen it. The flags are copied too, as the next synchronisation may replace them
            // before the queued call runs.
            const qint64 clockUs = monotonicUs();
            const bool home = m_frameHasHome;
            const bool rows = m_frameHasRows;
            QMetaObject::invokeMethod(
                this, [this, clockUs, home, rows] { onFrameSwapped(clockUs, home, rows); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void StartupProbe::lookAtScene()
{
    if (m_rowsSeen || !m_window.contentItem())
        return;
    bool home = false;
    QQuickItem *row = nullptr;
    findMarks(m_window.contentItem(), QRectF(QPointF(), m_window.size()), home, row);
    if (row) {
        // The row may be destroyed before its swap is handled; the guarded pointer then turns
        // null, while the name stays ready for the report.
        m_row = row;
        m_rowName = row->objectName();
    }
    m_sceneHasHome = home;
    m_sceneHasRows = row != nullptr;
}

void StartupProbe::onFrameSwapped(qint64 clockUs, bool home, bool rows)
{
    if (m_finished)
        return;
    if (m_scrolling) {
        onScrolledFrame(clockUs);
        return;
    }
    if (!m_firstFrameSeen) {
        m_firstFrameSeen = true;
        report(QStringLiteral("first frame"), clockUs);
    }
    if (home && !m_homeSeen) {
        m_homeSeen = true;
        report(QStringLiteral("first home frame"), clockUs);
    }
    if (rows && !m_rowsSeen) {
        m_rowsSeen = true;
        report(QStringLiteral("first rows frame"), clockUs, {{QStringLiteral("row"), m_rowName}});
        if (m_mode == Mode::scroll)
            startScroll(clockUs);
        else
            finish();
    }
}

void StartupProbe::startScroll(qint64 clockUs)
{
    m_flickable = scrollableAncestor(m_row);
    if (!m_flickable) {
        report(QStringLiteral("scroll failed"), clockUs, {{QStringLiteral("reason"), QStringLiteral("no_flickable")}});
        finish();
        return;
    }
    m_scrolling = true;
    m_scrollStartUs = clockUs;
    m_lastSwapUs = clockUs;
    // A list already at its end gets no page, so the result is reported at once, without an
    // interval.
    if (!stepScroll())
        onScrolledFrame(clockUs);
}

void StartupProbe::onScrolledFrame(qint64 clockUs)
{
    if (clockUs > m_lastSwapUs)
        m_intervalsMs.push_back(double(clockUs - m_lastSwapUs) / 1000.0);
    m_lastSwapUs = clockUs;
    // The step comes last because it moves the list: a vanished list or a spent budget ends the
    // run without another page.
    if (m_flickable && clockUs - m_scrollStartUs < kScrollBudgetUs && stepScroll())
        return;
    const FrameStats stats = summarizeFrameIntervals(m_intervalsMs);
    report(QStringLiteral("scroll done"), clockUs,
           {{QStringLiteral("frames"), QString::number(stats.frames)},
            {QStringLiteral("pages"), QString::number(m_pages)},
            {QStringLiteral("median_ms"), QString::number(stats.medianMs, 'f', 2)},
            {QStringLiteral("worst_ms"), QString::number(stats.worstMs, 'f', 2)},
            {QStringLiteral("covered"), QString::number(scrolledFraction(), 'f', 3)}});
    finish();
}

// Moves the list down by one screenful; false when it already shows its end.
bool StartupProbe::stepScroll()
{
    QQuickItem *list = m_flickable;
    const qreal top = list->property("originY").toReal();
    const qreal bottom = top + list->property("contentHeight").toReal() - list->height();
    const qreal y = list->property("contentY").toReal();
    if (y >= bottom - 0.5)
        return false;
    // The first page has no earlier position to compare with. Later, if the last step began at
    // 800, a list still at 800 counts as stalled, and one that reached 1600 resets the count.
    m_stalledFrames = m_pages > 0 && y <= m_lastContentY + 0.5 ? m_stalledFrames + 1 : 0;
    if (m_stalledFrames >= kMostStalledFrames)
        return false;
    m_lastContentY = y;
    // The end is worked out anew at each step, as a list view may revise its estimated content
    // height while rows are created.
    list->setProperty("contentY", std::min(y + list->height(), bottom));
    ++m_pages;
    // Asks for a frame even if the position did not change, since the next step is driven by a
    // swap.
    m_window.update();
    return true;
}

double StartupProbe::scrolledFraction() const
{
    if (!m_flickable)
        return 0;
    const qreal top = m_flickable->property("originY").toReal();
    const qreal range = m_flickable->property("contentHeight").toReal() - m_flickable->height();
    return range > 0 ? std::clamp((m_flickable->property("contentY").toReal() - top) / range, 0.0, 1.0) : 1.0;
}

void StartupProbe::report(const QString &event, qint64 clockUs, const QMap<QString, QString> &values)
{
    const QString line = formatProbeLine({event, (clockUs - m_processStartUs) / 1000, clockUs, values});
    if (m_print)
        m_print(line);
    else
        std::cout << qPrintable(line) << std::endl;
}

void StartupProbe::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_scrolling = false;
    if (m_done)
        m_done();
}
