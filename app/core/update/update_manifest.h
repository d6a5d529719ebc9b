#pragma once

#include "core/platform/ordered_json.h"

#include <QString>
#include <QStringList>

#include <optional>

// The newest release as the download site describes it in /downloads/manifest.json: its
// version, build number, release notes and per-platform download links, with optional sizes
// (in MB) and SHA-256 digests.
struct UpdateManifest
{
    QString version;
    qint64 build = 0;
    QString publishedAt;
    QString apk;
    QString mac;
    // The Windows installer link; empty when the site gives none.
    QString win;
    std::optional<double> apkSizeMB;
    std::optional<double> macSizeMB;
    std::optional<double> winSizeMB;
    std::optional<QString> apkSha256;
    std::optional<QString> macSha256;
    std::optional<QString> winSha256;
    QStringList notes;

    // Lenient read: version, publishedAt, apk and mac are texts (absent or null gives "",
    // another type fails the read); build an integer, else the decimal integer of its text
    // form (0 when it has none); win a text, else ""; sizes numbers and digests texts, else
    // none; notes the text entries of a list (absent or null gives none; another type fails).
    static std::optional<UpdateManifest> fromJson(const OrderedJson &json);
    // The same keys back; win only when not empty, sizes and digests only when present.
    OrderedJson toJson() const;

    // Two manifests describe the same release when build and version agree.
    bool operator==(const UpdateManifest &other) const { return build == other.build && version == other.version; }
};

// A usable manifest: a JSON object that reads, with a version, a build above 0 and both the
// apk and the mac links. Anything else gives nothing.
std::optional<UpdateManifest> parseUpdateManifest(const QString &text);

// A link that starts with "http://" or "https://" unchanged; any other is a path on the
// download site (a "/" is put between when the link has none).
QString resolveDownloadUrl(const QString &downloadSite, const QString &link);
// The download page: the site's root with the fragment "#download".
QString downloadPageUrl(const QString &downloadSite);
// Where a Windows update is fetched: the resolved win link, or the download page without one.
QString winUpdateTargetUrl(const QString &downloadSite, const UpdateManifest &manifest);
