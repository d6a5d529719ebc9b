#pragma once

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One update package left in the temporary folder, finished or partial.
struct InstallerPkg
{
    QString name;
    QString path;
    qint64 size = 0;
    QDateTime modified;
    // The name ends in ".part": an unfinished download.
    bool partial = false;
    std::optional<QString> version;
    std::optional<qint64> build;

    // "未知版本", "v<version>" or "v<version> (b<build>)".
    QString versionLabel() const;
};

// The packages found, newest first, and the sum of their sizes.
struct PkgScanResult
{
    QList<InstallerPkg> packages;
    qint64 totalBytes = 0;

    bool isEmpty() const { return packages.isEmpty(); }
};

// A package name (matched whole, in any letter case): "ombrel-update-v<version>-b<build>"
// or "ombrel-mac-v<version>-b<build>" with the extension apk, zip or dmg and an optional
// ".part"; or an older "ombrel-<version>[-macos].<apk|zip|dmg>" without a build. Gives the
// package with name, version, build and partial filled (no path, size 0, time at the
// epoch), or nothing for any other name (Windows installers included).
std::optional<InstallerPkg> parseInstallerName(const QString &name);

// A size for people: "1023B", "1.5KB", "1.0MB", "1.00GB" (steps of 1024).
QString formatBytes(qint64 bytes);

// Finds the update packages in one folder (the application's temporary folder) and deletes
// the ones the user picks. Neither call ever fails; both do their file work off the UI
// thread.
class PkgSpaceService
{
public:
    // Yields the folder to look in; it may throw when the folder cannot be had.
    using FolderSource = std::function<QString()>;

    explicit PkgSpaceService(FolderSource folder);

    // The packages directly in the folder (not in its subfolders), newest first. A folder
    // or file that cannot be read is skipped.
    QFuture<PkgScanResult> scan() const;
    // Deletes the files at the paths, in order, and gives how many it deleted. Only
    // packages directly in the folder are touched; any other path, a missing file or a
    // failed deletion is skipped.
    QFuture<int> deleteFiles(const QStringList &paths) const;
    // The same, giving the paths it really deleted (so a caller can tell what was freed).
    QFuture<QStringList> deletePaths(const QStringList &paths) const;

private:
    std::optional<QString> folder() const;

    FolderSource m_folder;
};
