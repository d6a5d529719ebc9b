#pragma once

// Stand-ins for the desktop's programs (xdg-open, xdg-email ...): shell scripts in a folder of
// their own that record each call's arguments and end with the exit code the test chose.
// While the object lives, PATH is that folder alone, so nothing real is ever started.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class StubPrograms
{
public:
    StubPrograms() : m_path(qgetenv("PATH")) { qputenv("PATH", m_dir.path().toUtf8()); }
    // With the system's tools after the stand-ins on PATH (/usr/bin and /bin), for a test that
    // runs a real shell script of the desktop's (xdg-mime) beside them.
    explicit StubPrograms(bool withSystemTools) : StubPrograms()
    {
        if (withSystemTools)
            qputenv("PATH", m_dir.path().toUtf8() + ":/usr/bin:/bin");
    }
    ~StubPrograms() { qputenv("PATH", m_path); }
    StubPrograms(const StubPrograms &) = delete;
    StubPrograms &operator=(const StubPrograms &) = delete;

    // Puts a program of that name on PATH; it ends with exitCode, after sleeping `seconds`.
    void add(const QString &name, int exitCode = 0, int seconds = 0)
    {
        QFile script(m_dir.filePath(name));
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const QString calls = m_dir.filePath(name + QStringLiteral(".calls"));
        QString body = QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" \"$(printf '\\036')\" >> '%1'\n").arg(calls);
        if (seconds > 0)
            body += QStringLiteral("/bin/sleep %1\n").arg(seconds);
        body += QStringLiteral("exit %1\n").arg(exitCode);
        script.write(body.toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Puts a program of that name on PATH that ends with exitCode only once release(name) is
    // called: a program whose answer comes as late as the test wants.
    void addHeld(const QString &name, int exitCode)
    {
        add(name, exitCode);
        QFile script(m_dir.filePath(name));
        script.open(QIODevice::ReadOnly);
        QString body = QString::fromUtf8(script.readAll());
        script.close();
        body.replace(QStringLiteral("exit "), QStringLiteral("while [ ! -e '%1' ]; do /bin/sleep 0.05; done\nexit ")
                                                  .arg(m_dir.filePath(name + QStringLiteral(".go"))));
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        script.write(body.toUtf8());
        script.close();
    }

    // Lets a program put there by addHeld end.
    void release(const QString &name)
    {
        QFile go(m_dir.filePath(name + QStringLiteral(".go")));
        go.open(QIODevice::WriteOnly);
    }

    // The folder that holds the programs (PATH while the object lives).
    QString folder() const { return m_dir.path(); }

    // The arguments of each call of the program, in order.
    QList<QStringList> calls(const QString &name) const
    {
        QFile file(m_dir.filePath(name + QStringLiteral(".calls")));
        QList<QStringList> result;
        if (!file.open(QIODevice::ReadOnly))
            return result;
        QStringList current;
        const QList<QByteArray> parts = file.readAll().split('\0');
        for (const QByteArray &part : parts) {
            if (part == "\036") {
                result.append(current);
                current.clear();
            } else {
                current.append(QString::fromUtf8(part));
            }
        }
        return result;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};
