#pragma once

// A private X server for one test program, started before the application object exists so
// that the program runs on Qt's xcb platform against it, and a clipboard owner on it that
// serves one type as a desktop application would.

#include <QByteArray>
#include <QGuiApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <string>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

class PrivateXDisplay
{
public:
    // Starts Xvfb on a display number it picks itself and points DISPLAY and
    // QT_QPA_PLATFORM at it. Call before the application object is made; without Xvfb the
    // program stays on its usual platform and skipReason() says why.
    static void start()
    {
        static PrivateXDisplay display;
        instance() = &display;
        display.launch();
    }

    // Empty when the private display runs.
    static QString skipReason() { return instance() ? instance()->m_skipReason : QStringLiteral("no display started"); }

    ~PrivateXDisplay()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

private:
    static PrivateXDisplay *&instance()
    {
        static PrivateXDisplay *current = nullptr;
        return current;
    }

    void launch()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            m_skipReason = QStringLiteral("Xvfb is not installed (scripts/install adds it)");
            return;
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            m_skipReason = QStringLiteral("no pipe for Xvfb");
            return;
        }
        const std::string program = xvfb.toStdString();
        const std::string fd = std::to_string(fds[1]);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            ::execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                    "1600x1000x24", static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes the display number it took, then a newline, once it accepts clients.
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&wait, 1, 15000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (m_pid < 0 || number.empty()) {
            m_skipReason = QStringLiteral("Xvfb did not start");
            return;
        }
        qputenv("DISPLAY", QByteArray(":") + QByteArray::fromStdString(number));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    pid_t m_pid = -1;
    QString m_skipReason;
};

// Owns the CLIPBOARD selection of the private display with one type whose bytes come from a
// file, as xclip serves it: only that type and TARGETS are offered. Ends with the object.
class ClipboardOwner
{
public:
    ClipboardOwner(const QString &type, const QString &file)
    {
        m_process.setProgram(QStringLiteral("xclip"));
        m_process.setArguments({QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                QStringLiteral("-t"), type, QStringLiteral("-i"), file});
        m_process.start();
        m_started = m_process.waitForStarted(5000);
    }

    ~ClipboardOwner()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // True once the application sees the type on the clipboard.
    bool offered(const QString &type) const
    {
        if (!m_started)
            return false;
        return QTest::qWaitFor([&] {
            const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
            return mime && mime->formats().contains(type);
        }, 5000);
    }

private:
    QProcess m_process;
    bool m_started = false;
};
