/*
 * Chooses each folder from one of two layouts, under LEDRA_HOME or in the platform's standard
 * locations, and creates it before returning its path. The environment is read on every call and
 * nothing is cached, so a change takes effect at the next call.
 */
#include "core/platform/app_paths.h"

#include "core/platform/private_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString ensured(const QString &path)
{
    PrivateFolder::makePath(path);
    return QDir::cleanPath(path);
}

// Call only with LEDRA_HOME set: with an empty home, "support" would become "/support" at the root
// of the file system.
QString underHome(const char *sub)
{
    return ensured(AppPaths::ledraHome() + QLatin1Char('/') + QLatin1String(sub));
}

}  // namespace

namespace AppPaths {

QString ledraHome()
{
    return qEnvironmentVariable("LEDRA_HOME");
}

QString dataHome()
{
    // An empty LEDRA_HOME counts the same as one that is not set.
    if (!ledraHome().isEmpty())
        return ledraHome();
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString supportDir()
{
    if (!ledraHome().isEmpty())
        return underHome("support");
    return ensured(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

QString documentsDir()
{
    if (!ledraHome().isEmpty())
        return underHome("documents");
    return ensured(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                   + QStringLiteral("/documents"));
}

QString tempDir()
{
    if (!ledraHome().isEmpty())
        return underHome("temp");
    // Never one folder for every user of the machine: whoever made it first would own what
    // the others write there, or keep them from writing at all.
    const QString own = PrivateFolder::userTempFolder();
    // An empty result means there is no such folder, and the user's own cache location is used
    // instead.
    if (!own.isEmpty())
        return own;
    return ensured(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/temp"));
}

QString cacheDir()
{
    if (!ledraHome().isEmpty())
        return underHome("cache");
    return ensured(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

}  // namespace AppPaths
