#include "core/update/package_info.h"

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
