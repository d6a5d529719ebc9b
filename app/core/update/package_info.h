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
    // The version and build this program was built as (the project's version in the build).
    static PackageInfo ofBuild();
    // "2.2.46+106": the application version the host sets.
    QString applicationVersion() const;
};

// What the version label shows when no version information can be had: the build's label.
extern const QString kFallbackVersionLabel;

// The version text of the running program ("2.2.46"): the application's version before the
// build, or the build's version when the application has none set.
QString runningVersion();

// The build number text as an integer; 0 when it is not a decimal integer.
qint64 buildNumberOf(const PackageInfo &info);

// The one rule for showing the running version: the fallback label without information or
// with an empty version; else the version, and when the build (reduced modulo 1000 from
// 1000 up, as the update check compares it) is at least 1, a blank and the build in
// parentheses: "2.2.46 (106)".
QString versionLabel(const std::optional<PackageInfo> &info);
