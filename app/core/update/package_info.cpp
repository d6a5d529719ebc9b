#include "core/update/package_info.h"

#include <QCoreApplication>

// LEDRA_VERSION and LEDRA_BUILD_NUMBER come from the build (the project's version).
#define LEDRA_VERSION_TEXT_OF(x) #x
#define LEDRA_VERSION_TEXT(x) LEDRA_VERSION_TEXT_OF(x)

PackageInfo PackageInfo::ofBuild()
{
    return {QStringLiteral(LEDRA_VERSION_TEXT(LEDRA_VERSION)), QString::number(LEDRA_BUILD_NUMBER)};
}

QString PackageInfo::applicationVersion() const
{
    return buildNumber.isEmpty() ? version : version + QLatin1Char('+') + buildNumber;
}

const QString kFallbackVersionLabel = versionLabel(PackageInfo::ofBuild());

QString runningVersion()
{
    const QString version = PackageInfo::fromApplicationVersion(QCoreApplication::applicationVersion()).version;
    return version.isEmpty() ? PackageInfo::ofBuild().version : version;
}

PackageInfo PackageInfo::fromApplicationVersion(const QString &applicationVersion)
{
    const qsizetype plus = applicationVersion.indexOf(QLatin1Char('+'));
    if (plus < 0)
        return {applicationVersion.trimmed(), QString()};
    return {applicationVersion.left(plus).trimmed(), applicationVersion.mid(plus + 1).trimmed()};
}

qint64 buildNumberOf(const PackageInfo &info)
{
    bool ok = false;
    const qint64 build = info.buildNumber.trimmed().toLongLong(&ok, 10);
    return ok ? build : 0;
}

QString versionLabel(const std::optional<PackageInfo> &info)
{
    if (!info || info->version.isEmpty())
        return kFallbackVersionLabel;
    qint64 build = buildNumberOf(*info);
    if (build > 999)
        build %= 1000;
    if (build < 1)
        return info->version;
    return QStringLiteral("%1 (%2)").arg(info->version).arg(build);
}
