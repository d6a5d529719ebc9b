#pragma once

// A private X server for one test program, started before the application object exists so
// that the program runs on Qt's xcb platform against it, and a clipboard owner on it that
// serves one type as a desktop application would.

#include "support/ready_line_program.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QtTest>

#include <string>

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
        const std::string number =
            m_xvfb.start(QFile::encodeName(xvfb).toStdString(),
                         {"-displayfd", "{fd}", "-nolisten", "tcp", "-screen", "0", "1600x1000x24"});
        if (number.empty()) {
            m_skipReason = QStringLiteral("Xvfb did not start");
            return;
        }
        qputenv("DISPLAY", QByteArray(":") + QByteArray::fromStdString(number));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    ReadyLineProgram m_xvfb;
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
        return QTest::qWaitFor(
            [&] {
                const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
                return mime && mime->formats().contains(type);
            },
            5000);
    }

private:
    QProcess m_process;
    bool m_started = false;
};
