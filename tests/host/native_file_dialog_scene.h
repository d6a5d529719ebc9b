#pragma once

// The desktop's own file dialogs as the program shows them, for the gallery: a private X
// display, and where asked a private session bus on which the desktop portal starts as a
// desktop session starts it. Both are made before the application object exists, and the
// platform theme is then chosen by the program's own choice (dialog_platform_theme.h).

#include "app/private_x_display.h"
#include "platform/dialog_platform_theme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <csignal>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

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
                dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(folder.filePath(QStringLiteral("文档"))).toUtf8());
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
        static NativeFileDialogScene scene;
        return scene.launchPortal();
    }

    // Chooses the platform theme as the program does; the theme it chose.
    static QString choosePlatformTheme()
    {
        chooseDialogPlatformTheme();
        return qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
    }

    // Runs the dialog as the program does (exec) and grabs the screen once a window of another
    // toolkit has covered the empty display for a moment, then closes it; a null image when
    // none came. No window manager runs: the dialog's window sits at the display's corner.
    static QImage runAndGrab(QFileDialog &dialog)
    {
        const auto grab = [] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); };
        const QImage empty = grab();
        QImage shown;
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
                shown = now;
            if (!shown.isNull() || running.elapsed() > 20000) {
                poll.stop();
                dialog.reject();
            }
        });
        running.start();
        poll.start();
        dialog.exec();
        return shown;
    }

    // True when Qt draws no dialog of its own: the desktop's dialog is shown instead.
    static bool usesTheDesktopsDialog(const QFileDialog &dialog)
    {
        return !dialog.findChild<QTreeView *>();
    }

    ~NativeFileDialogScene()
    {
        if (m_bus > 0) {
            ::kill(m_bus, SIGTERM);
            ::waitpid(m_bus, nullptr, 0);
        }
    }

private:
    QString launchPortal()
    {
        if (!PrivateXDisplay::skipReason().isEmpty())
            return PrivateXDisplay::skipReason();
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return QStringLiteral("dbus-daemon is not installed (scripts/install adds it)");
        if (!QFile::exists(QStringLiteral("/usr/libexec/xdg-desktop-portal"))
            || !QFile::exists(QStringLiteral("/usr/share/dbus-1/services/org.freedesktop.portal.Desktop.service")))
            return QStringLiteral("no desktop portal is installed on this machine");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        // The session's own service folders, so that the portal and its backends start.
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return QStringLiteral("no bus configuration");
        config.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)").arg(m_dir.path()).toUtf8());
        config.close();
        const QString address = startBus(daemon, config.fileName());
        if (address.isEmpty())
            return QStringLiteral("the private session bus did not start");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));

        const QString name = QStringLiteral("ledra-portal-starter");
        bool running = false;
        {
            const QDBusConnection bus = QDBusConnection::connectToBus(address, name);
            if (bus.interface())
                bus.interface()->startService(QStringLiteral("org.freedesktop.portal.Desktop"));
            for (int tries = 0; tries < 100 && !running; ++tries) {
                running = portalFileChooserRuns(bus);
                if (!running)
                    QThread::msleep(100);
            }
        }
        QDBusConnection::disconnectFromBus(name);
        return running ? QString() : QStringLiteral("the desktop portal serves no file chooser here");
    }

    // Runs dbus-daemon with the configuration; its address, or empty.
    QString startBus(const QString &daemon, const QString &config)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return QString();
        const std::string program = QFile::encodeName(daemon).toStdString();
        const std::string configArgument = "--config-file=" + QFile::encodeName(config).toStdString();
        const std::string addressArgument = "--print-address=" + std::to_string(fds[1]);
        m_bus = ::fork();
        if (m_bus == 0) {
            ::close(fds[0]);
            ::execl(program.c_str(), "dbus-daemon", configArgument.c_str(), "--nofork", addressArgument.c_str(),
                    static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string address;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&wait, 1, 15000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            address += c;
        ::close(fds[0]);
        return m_bus > 0 ? QString::fromStdString(address) : QString();
    }

    QTemporaryDir m_dir;
    pid_t m_bus = -1;
};
