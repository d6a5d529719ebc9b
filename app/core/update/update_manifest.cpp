/*
 * Turns the manifest text of the download site into an UpdateManifest, writes one back to JSON,
 * and builds the addresses an update is fetched from. Reading has two stages: fromJson settles
 * types, with some members able to fail the read and others falling back to a default, and
 * parseUpdateManifest then refuses a manifest that lacks what an update needs. The link functions
 * take the site's address without a trailing slash, since they add their own.
 */
#include "core/update/update_manifest.h"

#include "core/models/json_fields.h"
#include "core/platform/json_text.h"

namespace {

// A text member: absent or null gives "", a text itself; false for any other type.
bool readText(const OrderedJson &json, const char *key, QString &out)
{
    const OrderedJson *value = JsonFields::member(json, key);
    if (value == nullptr || value->is_null()) {
        out.clear();
        return true;
    }
    if (!value->is_string())
        return false;
    out = QString::fromStdString(value->get<std::string>());
    return true;
}

// An integer too large or otherwise not convertible gives 0, as unreadable text does; the text
// "107" gives 107. parseUpdateManifest later refuses the 0.
qint64 readBuild(const OrderedJson *value)
{
    if (value != nullptr && value->is_number_integer())
        return JsonFields::truncatedInteger(*value).value_or(0);
    bool ok = false;
    const qint64 parsed = JsonFields::asText(value).toLongLong(&ok, 10);
    return ok ? parsed : 0;
}

// A size of the wrong type, such as the text "12.5", is dropped without failing the manifest.
std::optional<double> readNumber(const OrderedJson &json, const char *key)
{
    const OrderedJson *value = JsonFields::member(json, key);
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

// Unlike readText, a wrong type looks the same as an absent member, so it cannot fail the read.
std::optional<QString> readOptionalText(const OrderedJson &json, const char *key)
{
    const OrderedJson *value = JsonFields::member(json, key);
    if (value == nullptr || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

// Entries that are not texts are skipped and the order is kept: ["a", 3, "b"] gives a and b. Only
// a value that is neither null nor a list fails.
bool readNotes(const OrderedJson &json, QStringList &out)
{
    const OrderedJson *value = JsonFields::member(json, "notes");
    if (value == nullptr || value->is_null())
        return true;
    if (!value->is_array())
        return false;
    for (const OrderedJson &entry : *value) {
        if (entry.is_string())
            out << QString::fromStdString(entry.get<std::string>());
    }
    return true;
}

// An absent value leaves its key out instead of writing null.
void putOptional(OrderedJson &json, const char *key, const std::optional<double> &value)
{
    if (value)
        json[key] = *value;
}

void putOptional(OrderedJson &json, const char *key, const std::optional<QString> &value)
{
    if (value)
        json[key] = value->toStdString();
}

}  // namespace

std::optional<UpdateManifest> UpdateManifest::fromJson(const OrderedJson &json)
{
    if (!json.is_object())
        return std::nullopt;
    UpdateManifest manifest;
    // One member of the wrong type here gives up the whole manifest; the members read after this
    // fall back one by one.
    if (!readText(json, "version", manifest.version) || !readText(json, "publishedAt", manifest.publishedAt)
        || !readText(json, "apk", manifest.apk) || !readText(json, "mac", manifest.mac)
        || !readNotes(json, manifest.notes))
        return std::nullopt;
    manifest.build = readBuild(JsonFields::member(json, "build"));
    // A win of the wrong type becomes empty, which winUpdateTargetUrl answers with the download
    // page, while the same mistake in apk or mac fails the read.
    manifest.win = readOptionalText(json, "win").value_or(QString());
    manifest.apkSizeMB = readNumber(json, "apkSizeMB");
    manifest.macSizeMB = readNumber(json, "macSizeMB");
    manifest.winSizeMB = readNumber(json, "winSizeMB");
    manifest.apkSha256 = readOptionalText(json, "apkSha256");
    manifest.macSha256 = readOptionalText(json, "macSha256");
    manifest.winSha256 = readOptionalText(json, "winSha256");
    return manifest;
}

OrderedJson UpdateManifest::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["version"] = version.toStdString();
    json["build"] = build;
    json["publishedAt"] = publishedAt.toStdString();
    json["apk"] = apk.toStdString();
    json["mac"] = mac.toStdString();
    if (!win.isEmpty())
        json["win"] = win.toStdString();
    putOptional(json, "apkSizeMB", apkSizeMB);
    putOptional(json, "macSizeMB", macSizeMB);
    putOptional(json, "winSizeMB", winSizeMB);
    putOptional(json, "apkSha256", apkSha256);
    putOptional(json, "macSha256", macSha256);
    putOptional(json, "winSha256", winSha256);
    // Created as an array explicitly, so a manifest without notes writes an empty list and not
    // null.
    OrderedJson list = OrderedJson::array();
    for (const QString &note : notes)
        list.push_back(note.toStdString());
    json["notes"] = list;
    return json;
}

std::optional<UpdateManifest> parseUpdateManifest(const QString &text)
{
    const std::optional<OrderedJson> json = JsonText::parse(text);
    if (!json)
        return std::nullopt;
    std::optional<UpdateManifest> manifest = UpdateManifest::fromJson(*json);
    // A build of 0 or less covers both a missing and an unreadable number. An empty win is
    // accepted because Windows has the download page to fall back on.
    if (!manifest || manifest->version.isEmpty() || manifest->build <= 0 || manifest->apk.isEmpty()
        || manifest->mac.isEmpty())
        return std::nullopt;
    return manifest;
}

// The link "downloads/a.exe" becomes the site followed by "/downloads/a.exe"; with a leading slash
// it is appended as it stands.
QString resolveDownloadUrl(const QString &downloadSite, const QString &link)
{
    if (link.startsWith(QLatin1String("http://")) || link.startsWith(QLatin1String("https://")))
        return link;
    // Without the slash a link such as "@host/x" would name another host.
    return downloadSite + (link.startsWith(QLatin1Char('/')) ? link : QLatin1Char('/') + link);
}

QString downloadPageUrl(const QString &downloadSite)
{
    return downloadSite + QStringLiteral("/#download");
}

QString winUpdateTargetUrl(const QString &downloadSite, const UpdateManifest &manifest)
{
    // Tested before resolving, because an empty link would otherwise resolve to the site's root.
    if (manifest.win.isEmpty())
        return downloadPageUrl(downloadSite);
    return resolveDownloadUrl(downloadSite, manifest.win);
}
