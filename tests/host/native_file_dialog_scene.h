#pragma once

// The desktop's own file dialogs as the program shows them, for the gallery: a private X
// display, and where asked a private session bus on which the desktop portal starts as a
// desktop session starts it. Both are made before the application object exists, and the
// platform theme is then chosen by the program's own choice (dialog_platform_theme.h).

#include "app/private_x_display.h"
#include "platform/dialog_platform_theme.h"
#include "platform/qt_file_dialogs.h"
#include "support/private_session_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

class NativeFileDialogScene
{
public:
    // A display, and GTK kept to itself: settings in memory, no accessibility bus. The user's
    // documents folder is one of the test's own with a few files in it.
    static void startDisplay()
    {
        PrivateXDisplay::start();
        static QTemporaryDir home;
        const QDir folder(home.path());
        if (home.isValid() && folder.mkpath(QStringLiteral("文档/资料"))) {
            for (const QString &name : {QStringLiteral("文档/工作周报.docx"), QStringLiteral("文档/迎检通知.pdf")}) {
                QFile file(folder.filePath(name));
                if (file.open(QIODevice::WriteOnly))
                    file.write("ombrel");
            }
            QFile dirs(folder.filePath(QStringLiteral("user-dirs.dirs")));
            if (dirs.open(QIODevice::WriteOnly))
                dirs.write(
                    QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(folder.filePath(QStringLiteral("文档"))).toUtf8());
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        }
        qputenv("GSETTINGS_BACKEND", "memory");
        qputenv("NO_AT_BRIDGE", "1");
        // The GTK backend of the portal serves GNOME-style desktops.
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    }

    // A session bus that starts the desktop portal installed on this machine, with the portal
    // running on it. Empty when it runs, else why not.
    static QString startPortal()
    {
        if (!PrivateXDisplay::skipReason().isEmpty())
            return PrivateXDisplay::skipReason();
        if (!QFile::exists(QStringLiteral("/usr/libexec/xdg-desktop-portal"))
            || !QFile::exists(QStringLiteral("/usr/share/dbus-1/services/org.freedesktop.portal.Desktop.service")))
            return QStringLiteral("no desktop portal is installed on this machine");
        static PrivateSessionBus bus(true);
        if (bus.address().isEmpty())
            return QStringLiteral("the private session bus did not start (scripts/install adds dbus-daemon)");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(bus.folder()));

        const QString name = QStringLiteral("ledra-portal-starter");
        bool running = false;
        {
            const QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), name);
            if (connection.interface())
                connection.interface()->startService(QStringLiteral("org.freedesktop.portal.Desktop"));
            for (int tries = 0; tries < 100 && !running; ++tries) {
                running = portalFileChooserRuns(connection);
                // A poll for the portal's chooser: the started service says nothing once it
                // serves, and this process runs no event loop to hear it.
                if (!running)
                    QThread::msleep(100);
            }
        }
        QDBusConnection::disconnectFromBus(name);
        return running ? QString() : QStringLiteral("the desktop portal serves no file chooser here");
    }

    // Chooses the platform theme as the program does; the theme it chose.
    static QString choosePlatformTheme()
    {
        chooseDialogPlatformTheme();
        return qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
    }

    // What the program's open dialog showed: the screen while it was up (null when no window
    // came), and whether it was the desktop's dialog rather than Qt's own.
    struct Shown
    {
        QImage screen;
        bool desktopsDialog = false;
    };

    // Runs the program's open dialog (starting in the documents folder) as the program does,
    // with exec, grabs the screen once a window of another toolkit has covered the empty
    // display for a moment, then closes it. No window manager runs: the dialog's window sits at
    // the display's corner.
    static Shown runOpenDialog()
    {
        QFileDialog dialog(nullptr, QStringLiteral("选择文件"), QtFileDialogs::openStartFolder());
        dialog.setFileMode(QFileDialog::ExistingFile);
        QtFileDialogs::prepare(dialog);
        const auto grab = [] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); };
        const QImage empty = grab();
        Shown shown;
        QElapsedTimer running;
        qint64 cameAt = -1;
        QTimer poll;
        poll.setInterval(250);
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            const QImage now = grab();
            if (cameAt < 0 && now != empty)
                cameAt = running.elapsed();
            // Once it appeared, it has a moment to draw its folder's list.
            if (cameAt >= 0 && running.elapsed() - cameAt > 1500)
                shown.screen = now;
            if (!shown.screen.isNull() || running.elapsed() > 20000) {
                poll.stop();
                dialog.reject();
            }
        });
        running.start();
        poll.start();
        dialog.exec();
        // Qt makes no list of its own when the desktop's dialog shows.
        shown.desktopsDialog = !dialog.findChild<QTreeView *>();
        return shown;
    }
};
