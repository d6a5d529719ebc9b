#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class QQuickItem;
class QQuickWindow;

// Start-up timing for bench/startup_bench; off unless OMBREL_STARTUP_PROBE is set. It prints
// (see startup_probe_report.h) the window's first frame, the first frame of the home screen
// and the first frame on which a task row ("tl-row-...", "todo-row-..." or the desktop
// shell's "desktop-row-...") lies in the window. With OMBREL_STARTUP_PROBE=scroll it then pages through the list holding that row,
// one screenful a frame, and prints the frame times. Then it calls done.
class StartupProbe : public QObject
{
public:
    enum class Mode { off, firstRows, scroll };

    struct Options
    {
        Mode mode = Mode::off;
        // OMBREL_STARTUP_PROBE_WINDOW=400x860: the window's size instead of the usual one.
        std::optional<QSize> windowSize;

        static Options fromEnvironment();
    };

    // Watches the window from its next frame on; done runs once, on the UI thread. Each line
    // goes to print, or to the standard output without one.
    StartupProbe(QQuickWindow &window, Mode mode, std::function<void()> done,
                 std::function<void(const QString &)> print = {});

private:
    void lookAtScene();
    void onFrameSwapped(qint64 clockUs, bool home, bool rows);
    void startScroll(qint64 clockUs);
    void onScrolledFrame(qint64 clockUs);
    bool stepScroll();
    double scrolledFraction() const;
    void report(const QString &event, qint64 clockUs, const QMap<QString, QString> &values = {});
    void finish();

    QQuickWindow &m_window;
    Mode m_mode;
    std::function<void()> m_done;
    std::function<void(const QString &)> m_print;
    qint64 m_processStartUs = 0;

    // Set on the UI thread before each synchronisation, taken over by the render thread
    // during it, so that a swap reports what that frame was built from.
    std::atomic<bool> m_sceneHasHome = false;
    std::atomic<bool> m_sceneHasRows = false;
    std::atomic<bool> m_frameHasHome = false;
    std::atomic<bool> m_frameHasRows = false;

    QPointer<QQuickItem> m_row;
    QString m_rowName;
    bool m_firstFrameSeen = false;
    bool m_homeSeen = false;
    bool m_rowsSeen = false;
    bool m_finished = false;

    QPointer<QQuickItem> m_flickable;
    bool m_scrolling = false;
    int m_pages = 0;
    int m_stalledFrames = 0;
    qreal m_lastContentY = 0;
    qint64 m_scrollStartUs = 0;
    qint64 m_lastSwapUs = 0;
    std::vector<double> m_intervalsMs;
};
