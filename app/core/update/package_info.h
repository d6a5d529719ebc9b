#pragma once

#include <QString>

#include <optional>

// The running application's version information: the version text ("2.2.46") and the build
// number text ("106"), as the platform reports them.
struct PackageInfo
{
    QString version;
    QString buildNumber;

    // From the application version as the host sets it: "2.2.46+106" (the build after the
    // plus, none without one).
    static PackageInfo fromApplicationVersion(const QString &applicationVersion);
};

// What the version label shows when no version information can be had.
inline const QString kFallbackVersionLabel = QStringLiteral("2.2.46 (106)");

// The build number text as an integer; 0 when it is not a decimal integer.
qint64 buildNumberOf(const PackageInfo &info);

// The one rule for showing the running version: the fallback label without information or
// with an empty version; else the version, and when the build (reduced modulo 1000 from
// 1000 up, as the update check compares it) is at least 1, a blank and the build in
// parentheses: "2.2.46 (106)".
QString versionLabel(const std::optional<PackageInfo> &info);
