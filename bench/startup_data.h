#pragma once

#include <QDateTime>
#include <QString>

// A guest's data folder (the LEDRA_HOME layout) holding `tasks` tasks spread the way a
// clerk's are after a few years, relative to `now`: some overdue, some due today, this
// week and later, many done, over every built-in category. The database is written by the
// application's own database layer and has had the start-up upkeep of an earlier run, so a
// start on it is an ordinary start; the preferences enter as a guest.
void makeDataFolder(const QString &home, int tasks, const QDateTime &now);

// The database file inside a data folder.
QString databaseFileOf(const QString &home);
