#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points LEDRA_HOME at a fresh temporary folder for the life of the object and puts the
// previous value back afterwards.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};
