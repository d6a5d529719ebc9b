#pragma once

#include <QString>

// The folders the application keeps its files in. Setting LEDRA_HOME moves all of them
// under one folder (tests and isolated runs): $LEDRA_HOME/support, /documents, /temp and
// /cache.
// Each accessor creates its folder when it is missing, owner-only (0700) whatever the umask:
// a clerk's data is for the clerk alone.
namespace AppPaths {

// The database and the preference file.
QString supportDir();
// Attachments, recordings and shared-in copies.
QString documentsDir();
// Share copies, event cards, recordings being made and other files that may vanish: a
// folder only this user can enter (see PrivateFolder::userTempFolder), or $LEDRA_HOME/temp.
QString tempDir();
// Copies kept only to save fetching them again (pictures of the service); $LEDRA_HOME/cache.
QString cacheDir();

// The value of LEDRA_HOME, or an empty string when it is not set.
QString ledraHome();

// The data folder: LEDRA_HOME when it is set, else the user's data folder (which is then the
// support folder itself). Not created here.
QString dataHome();

// The files of the support folder.
inline const QString kDatabaseFileName = QStringLiteral("ledra.sqlite3");
inline const QString kPreferenceFileName = QStringLiteral("prefs.json");

}  // namespace AppPaths
