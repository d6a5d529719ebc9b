#include "core/update/installer_space.h"

#include "core/platform/worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QRegularExpression &versionedName()
{
    static const QRegularExpression pattern(
        QStringLiteral("^ombrel-(?:update|mac)-v([\\d.]+)-b(\\d+)\\.(apk|zip|dmg)(\\.part)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression &olderName()
{
    static const QRegularExpression pattern(QStringLiteral("^ombrel-(.+?)(?:-macos)?\\.(apk|zip|dmg)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Whether the path names a package file directly inside the folder.
bool isPackageIn(const QString &folder, const QString &path)
{
    const QFileInfo file(path);
    return parseInstallerName(file.fileName()).has_value() && QFileInfo(file.absolutePath()) == QFileInfo(folder);
}

}  // namespace

QString InstallerPkg::versionLabel() const
{
    if (!version)
        return QStringLiteral("未知版本");
    if (!build)
        return QLatin1Char('v') + *version;
    return QStringLiteral("v%1 (b%2)").arg(*version).arg(*build);
}

std::optional<InstallerPkg> parseInstallerName(const QString &name)
{
    InstallerPkg pkg;
    pkg.name = name;
    pkg.modified = QDateTime::fromMSecsSinceEpoch(0);
    if (const QRegularExpressionMatch match = versionedName().match(name); match.hasMatch()) {
        pkg.version = match.captured(1);
        bool ok = false;
        const qint64 build = match.captured(2).toLongLong(&ok);
        if (ok)
            pkg.build = build;
        pkg.partial = !match.captured(4).isEmpty();
        return pkg;
    }
    if (const QRegularExpressionMatch match = olderName().match(name); match.hasMatch()) {
        pkg.version = match.captured(1);
        return pkg;
    }
    return std::nullopt;
}

QString formatBytes(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QLatin1Char('B');
    const double kb = bytes / 1024.0;
    if (kb < 1024)
        return QString::number(kb, 'f', 1) + QStringLiteral("KB");
    const double mb = kb / 1024.0;
    if (mb < 1024)
        return QString::number(mb, 'f', 1) + QStringLiteral("MB");
    return QString::number(mb / 1024.0, 'f', 2) + QStringLiteral("GB");
}

PkgSpaceService::PkgSpaceService(FolderSource folder) : m_folder(std::move(folder)) {}

std::optional<QString> PkgSpaceService::folder() const
{
    try {
        const QString path = m_folder ? m_folder() : QString();
        if (!path.isEmpty())
            return path;
    } catch (...) {
    }
    return std::nullopt;
}

QFuture<PkgScanResult> PkgSpaceService::scan() const
{
    const std::optional<QString> where = folder();
    return runOnWorker([where] {
        PkgScanResult result;
        if (!where)
            return result;
        const QFileInfoList entries = QDir(*where).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries) {
            if (!entry.isFile())
                continue;
            std::optional<InstallerPkg> pkg = parseInstallerName(entry.fileName());
            const QDateTime modified = entry.lastModified();
            if (!pkg || !modified.isValid())
                continue;
            pkg->path = entry.absoluteFilePath();
            pkg->size = entry.size();
            pkg->modified = modified;
            result.totalBytes += pkg->size;
            result.packages.append(*pkg);
        }
        std::stable_sort(result.packages.begin(), result.packages.end(),
                         [](const InstallerPkg &a, const InstallerPkg &b) { return a.modified > b.modified; });
        return result;
    });
}

QFuture<int> PkgSpaceService::deleteFiles(const QStringList &paths) const
{
    return deletePaths(paths).then([](const QStringList &deleted) { return int(deleted.size()); });
}

QFuture<QStringList> PkgSpaceService::deletePaths(const QStringList &paths) const
{
    const std::optional<QString> where = folder();
    return runOnWorker([where, paths] {
        QStringList deleted;
        if (!where)
            return deleted;
        for (const QString &path : paths) {
            if (!isPackageIn(*where, path) || !QFileInfo(path).isFile())
                continue;
            if (QFile::remove(path))
                deleted << path;
        }
        return deleted;
    });
}
