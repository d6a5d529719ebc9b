#pragma once

#include "support/ready_line_program.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// A message bus of the test's own. By default nothing on it can be started by the bus, so that
// no real desktop service (a file manager, the desktop portal) is ever reached; with
// `desktopServices` the bus starts the session services installed on this machine, as a
// desktop session's bus does. With `serviceFolder` it starts the services described there
// (files NAME.service naming a program of the tests). Can be made before the application object
// exists. Ends with the object; needs dbus-daemon (scripts/install adds it).
class PrivateSessionBus
{
public:
    explicit PrivateSessionBus(bool desktopServices = false, const QString &serviceFolder = QString())
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_dir.isValid())
            return;
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write(
            QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  %2
  %3
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                .arg(m_dir.path(), desktopServices ? QStringLiteral("<standard_session_servicedirs/>") : QString(),
                     serviceFolder.isEmpty() ? QString()
                                             : QStringLiteral("<servicedir>%1</servicedir>").arg(serviceFolder))
                .toUtf8());
        config.close();
        m_address = QString::fromStdString(m_daemon.start(
            QFile::encodeName(daemon).toStdString(),
            {"--config-file=" + QFile::encodeName(config.fileName()).toStdString(), "--nofork", "--print-address={fd}"},
            QFile::encodeName(m_dir.filePath(QStringLiteral("daemon.log"))).toStdString()));
    }

    // Empty when the bus did not start (dbus-daemon missing).
    QString address() const { return m_address; }
    // A folder that lives as long as the bus.
    QString folder() const { return m_dir.path(); }

    // Describes a service that a bus started with `folder` as its service folder starts on
    // demand by running `command` (a program and its arguments, as one line).
    static bool describeService(const QString &folder, const QString &name, const QString &command)
    {
        QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".service"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(name, command).toUtf8());
        return true;
    }

private:
    QTemporaryDir m_dir;
    ReadyLineProgram m_daemon;
    QString m_address;
};
