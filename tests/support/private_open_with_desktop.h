#pragma once

#include "support/scoped_environment.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A desktop of the test's own for the question which program opens a file type: private XDG
// data and config folders (the user's and the system's) and no named desktop session, so that
// xdg-mime and the program read only the desktop entries, defaults and caches the test writes,
// never the machine's.
class PrivateOpenWithDesktop
{
public:
    PrivateOpenWithDesktop()
    {
        set("XDG_DATA_HOME", m_root.filePath(QStringLiteral("home-data")));
        set("XDG_DATA_DIRS", m_root.filePath(QStringLiteral("system-data")));
        set("XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("home-config")));
        set("XDG_CONFIG_DIRS", m_root.filePath(QStringLiteral("system-config")));
        for (const char *session :
             {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "DE", "KDE_FULL_SESSION",
              "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX"})
            m_environment.push_back(std::make_unique<ScopedEnvironment>(session, QByteArray()));
        // xdg-mime asks the session bus whether GNOME's session runs: a bus that is not there
        // answers no at once (without an address, dbus-send might start a bus of its own).
        set("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=/nonexistent/ledra-no-session-bus"));
        for (const QString &folder : {userApplications(), systemApplications(), userConfig()})
            QDir().mkpath(folder);
    }

    QString userApplications() const { return m_root.filePath(QStringLiteral("home-data/applications")); }
    QString systemApplications() const { return m_root.filePath(QStringLiteral("system-data/applications")); }
    QString userConfig() const { return m_root.filePath(QStringLiteral("home-config")); }

    // A desktop entry in the folder that runs `exec` and lists the types.
    void addEntry(const QString &folder, const QString &id, const QString &exec, const QStringList &types)
    {
        write(QDir(folder).filePath(id), QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n"
                                                        "MimeType=%3;\n")
                                             .arg(id.section(QLatin1Char('.'), -2, -2), exec, types.join(u';')));
    }

    // The user's choice of default program for the type (mimeapps.list of the user's config).
    void setDefault(const QString &type, const QString &id)
    {
        write(QDir(userConfig()).filePath(QStringLiteral("mimeapps.list")),
              QStringLiteral("[Default Applications]\n%1=%2;\n").arg(type, id));
    }

    // The folder's cache of which entries list the type, as update-desktop-database writes it.
    void setCache(const QString &folder, const QString &type, const QStringList &ids)
    {
        write(QDir(folder).filePath(QStringLiteral("mimeinfo.cache")),
              QStringLiteral("[MIME Cache]\n%1=%2;\n").arg(type, ids.join(u';')));
    }

private:
    void set(const char *name, const QString &value)
    {
        m_environment.push_back(std::make_unique<ScopedEnvironment>(name, QFile::encodeName(value)));
    }

    static void write(const QString &path, const QString &text)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    }

    QTemporaryDir m_root;
    std::vector<std::unique_ptr<ScopedEnvironment>> m_environment;
};
