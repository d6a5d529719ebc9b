#include "launch_request.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

constexpr qsizetype kLaunchMaxPathLength = 4096;
const QString kShortcutOption = QStringLiteral("--shortcut");

QString knownShortcut(const QString &name)
{
    return name == kQuickNoteShortcut || name == kQuickRecordShortcut ? name : QString();
}

QString launchFilePath(const QString &argument, const QString &workingDir)
{
    QString path = argument;
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(argument);
        if (!url.isValid() || !url.isLocalFile()
            || (!url.host().isEmpty() && url.host() != QLatin1String("localhost")))
            return {};
        path = url.toLocalFile();
    }
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QDir(workingDir).absoluteFilePath(path));
}

bool acceptableLaunchPath(const QString &path)
{
    return !path.isEmpty() && path.size() <= kLaunchMaxPathLength && QDir::isAbsolutePath(path)
           && !path.contains(QChar(0));
}

}  // namespace

LaunchRequest parseLaunchArguments(const QStringList &arguments, const QString &workingDir)
{
    LaunchRequest request;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argument == kShortcutOption) {
            if (i + 1 < arguments.size())
                request.shortcut = knownShortcut(arguments[++i]);
            continue;
        }
        if (!optionsEnded && argument.startsWith(kShortcutOption + QLatin1Char('='))) {
            request.shortcut = knownShortcut(argument.mid(kShortcutOption.size() + 1));
            continue;
        }
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')))
            continue;
        const QString path = launchFilePath(argument, workingDir);
        if (acceptableLaunchPath(path) && request.files.size() < kLaunchMaxFiles)
            request.files.append(path);
    }
    return request;
}

QByteArray encodeLaunchRequest(const LaunchRequest &request)
{
    QJsonObject object;
    object.insert(QStringLiteral("v"), 1);
    object.insert(QStringLiteral("shortcut"), request.shortcut);
    object.insert(QStringLiteral("files"), QJsonArray::fromStringList(request.files));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<LaunchRequest> decodeLaunchRequest(const QByteArray &bytes)
{
    if (bytes.size() > kLaunchMaxMessageBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("v")).toInt() != 1)
        return std::nullopt;
    LaunchRequest request;
    request.shortcut = knownShortcut(object.value(QStringLiteral("shortcut")).toString());
    for (const QJsonValue &file : object.value(QStringLiteral("files")).toArray()) {
        if (request.files.size() >= kLaunchMaxFiles)
            break;
        const QString path = file.toString();
        if (acceptableLaunchPath(path) && QDir::cleanPath(path) == path)
            request.files.append(path);
    }
    return request;
}
