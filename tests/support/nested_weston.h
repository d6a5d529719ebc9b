#pragma once

// Weston, Debian's own Wayland compositor, nested in an X display of the test's own: its
// output is one X window at the display's corner, so the test sees the Wayland desktop as the
// display's pixels and works it with the display's pointer (XTEST), as a clerk would. It runs
// its usual desktop shell (the panel at the top, click to raise) with a runtime folder and a
// socket of its own. Made before the application object exists: the program then runs on Qt's
// Wayland platform against it.

#include "support/ready_line_program.h"
#include "support/x11_desktop.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRasterWindow>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

class NestedWeston
{
public:
    // The screen of the nested desktop.
    static constexpr QSize screenSize{1366, 768};

    // Starts the display and the compositor and points WAYLAND_DISPLAY, XDG_RUNTIME_DIR and
    // QT_QPA_PLATFORM at it; DISPLAY is removed, so that nothing of the program's reaches X.
    static void start()
    {
        static NestedWeston desktop;
        instance() = &desktop;
        desktop.launch();
    }

    // Empty when the compositor runs.
    static QString skipReason() { return instance() ? instance()->m_skipReason : QStringLiteral("no weston started"); }

    // The whole screen as shown now.
    static QImage grab()
    {
        X11Client &x = instance()->x11();
        xcb_connection_t *c = x.connection();
        xcb_get_image_reply_t *reply =
            xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x.root(), 0, 0,
                                              uint16_t(screenSize.width()), uint16_t(screenSize.height()), ~0u),
                                nullptr);
        QImage image;
        if (reply && xcb_get_image_data_length(reply) >= screenSize.width() * screenSize.height() * 4) {
            image =
                QImage(xcb_get_image_data(reply), screenSize.width(), screenSize.height(), QImage::Format_RGB32).copy();
        }
        std::free(reply);
        return image;
    }

    // A left click at a point of the screen, through the display's pointer, which is then
    // parked again.
    static void click(QPoint at)
    {
        X11Client &x = instance()->x11();
        xcb_connection_t *c = x.connection();
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x.root(), int16_t(at.x()), int16_t(at.y()), 0);
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        parkPointer();
    }

    // Moves the pointer to the middle of the panel at the screen's top, where the cursor that
    // weston draws covers no window and points at none of the panel's launchers.
    static void parkPointer()
    {
        X11Client &x = instance()->x11();
        xcb_connection_t *c = x.connection();
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x.root(), int16_t(screenSize.width() / 2), 4, 0);
        sync(c);
    }

    // How many pixels of the screen have exactly this colour.
    static qsizetype count(const QImage &screen, QColor colour)
    {
        const QRgb wanted = colour.rgb();
        qsizetype n = 0;
        for (int y = 0; y < screen.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
            for (int x = 0; x < screen.width(); ++x)
                n += (line[x] | 0xff000000u) == wanted;
        }
        return n;
    }

private:
    static NestedWeston *&instance()
    {
        static NestedWeston *current = nullptr;
        return current;
    }

    X11Client &x11()
    {
        if (!m_x11)
            m_x11 = std::make_unique<X11Client>(m_display);
        return *m_x11;
    }

    // Returns once the display has taken the requests sent so far.
    static void sync(xcb_connection_t *c) { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

    void launch()
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty()) {
            m_skipReason = QStringLiteral("weston is not installed (scripts/install adds it)");
            return;
        }
        m_screen = std::make_unique<XvfbScreen>(screenSize);
        if (!m_screen->skipReason().isEmpty()) {
            m_skipReason = m_screen->skipReason();
            return;
        }
        m_display = m_screen->display();
        if (!m_runtime.isValid()) {
            m_skipReason = QStringLiteral("no runtime folder for weston");
            return;
        }
        const QString socket = QStringLiteral("wayland-ledra");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        qputenv("DISPLAY", m_display.toLatin1());
        // The pixman renderer: a test's display has no graphics chip.
        m_weston.launch(QFile::encodeName(weston).toStdString(),
                        {"--backend=x11-backend.so", "--use-pixman", "--no-config", "--idle-time=0",
                         "--width=" + std::to_string(screenSize.width()),
                         "--height=" + std::to_string(screenSize.height()), "--socket=" + socket.toStdString()});
        qunsetenv("DISPLAY");
        // A poll for the compositor's socket: weston says nothing once it listens.
        const QString path = QDir(m_runtime.path()).filePath(socket);
        for (int tries = 0; tries < 150 && !QFile::exists(path); ++tries)
            QThread::msleep(100);
        if (!QFile::exists(path)) {
            m_skipReason = QStringLiteral("weston did not start on the test's display");
            return;
        }
        qputenv("WAYLAND_DISPLAY", socket.toUtf8());
        qputenv("QT_QPA_PLATFORM", "wayland");
    }

    std::unique_ptr<XvfbScreen> m_screen;
    QTemporaryDir m_runtime;
    ReadyLineProgram m_weston;
    std::unique_ptr<X11Client> m_x11;
    QString m_display;
    QString m_skipReason;
};

// A window of one colour that nothing else on the nested desktop shows, so that the screen
// tells how much of it is in view; it counts the presses it took.
class OneColourWindow final : public QRasterWindow
{
public:
    static inline const QColor colour{255, 0, 255};
    int presses = 0;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(), size()), colour); }
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};
