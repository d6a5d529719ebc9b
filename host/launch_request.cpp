/*
 * Reads a command line into a LaunchRequest, carries it between two starts as compact JSON, and
 * does the same for the receipt that answers it. encodeLaunchMessages gathers files into batches
 * and has launchMessage write each; decodeLaunchRequest reads one message back. An unsound file
 * drops the whole message, while an unknown shortcut or unsound token is only emptied. A path with
 * bytes that are not UTF-8 travels twice, as readable text and as Base64 of its bytes, and the
 * reader prefers the Base64.
 */
#include "launch_request.h"

#include "core/platform/native_path.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>

namespace {

const QString kShortcutOption = QStringLiteral("--shortcut");
const QString kVersionKey = QStringLiteral("v");
const QString kShortcutKey = QStringLiteral("shortcut");
const QString kFilesKey = QStringLiteral("files");
// Beside "files", for names that are not UTF-8: the Base64 of each path's own bytes, or "" for
// a path that "files" holds whole. A window of an earlier version reads "files" alone.
const QString kNativeFilesKey = QStringLiteral("nativeFiles");
const QString kActivationTokenKey = QStringLiteral("activation_token");
const QString kStartupIdKey = QStringLiteral("startup_id");
const QString kTakenKey = QStringLiteral("taken");
const QString kRefusedKey = QStringLiteral("refused");
// Room in a message for everything but its files.
constexpr qsizetype kLaunchMessageFrame = 256;

QString knownShortcut(const QString &name)
{
    return name == kQuickNoteShortcut || name == kQuickRecordShortcut ? name : QString();
}

QString launchFilePath(const QString &argument, const QString &workingDir)
{
    QString path = argument;
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(argument);
        if (!url.isValid() || !url.isLocalFile() || (!url.host().isEmpty() && url.host() != QLatin1String("localhost")))
            return argument;
        // The address's bytes kept as they are: a name that is not UTF-8 still leads to its file.
        path = NativePath::fromLocalUrl(url);
        if (path.isEmpty())
            return argument;
    }
    // An absolute path ignores workingDir. With /home/u/docs, "../b.txt" becomes /home/u/b.txt;
    // the cleaning works on the text alone and does not resolve symbolic links.
    return QDir::cleanPath(QDir(workingDir).absoluteFilePath(path));
}

// A length of 4097 passes and 4098 does not: parseLaunchArguments cuts at 4097, and that extra
// character still marks the path as too long.
bool soundLaunchFile(const QString &file)
{
    return !file.isEmpty() && file.size() <= kLaunchMaxPathLength + 1 && !file.contains(QChar(0));
}

// The path's own bytes in Base64 when it holds bytes that are not UTF-8, else "".
QString nativeFileText(const QString &file)
{
    return NativePath::hasRawBytes(file) ? QString::fromLatin1(NativePath::toBytes(file).toBase64()) : QString();
}

// The path as the text of "files": one that holds bytes that are not UTF-8 is shown there as
// an earlier version would have read it (each such byte as U+FFFD).
QString shownFileText(const QString &file)
{
    return QString::fromUtf8(NativePath::toBytes(file));
}

QString soundTokenOr(const QString &token)
{
    return soundActivationToken(token) ? token : QString();
}

// A message of the request's files; the first one carries its shortcut and tokens.
QByteArray launchMessage(const LaunchRequest *first, const QStringList &files)
{
    QJsonObject object;
    object.insert(kVersionKey, 1);
    object.insert(kShortcutKey, first ? first->shortcut : QString());
    QJsonArray shown;
    QJsonArray native;
    bool anyNative = false;
    for (const QString &file : files) {
        shown.append(shownFileText(file));
        // Appended for each file, even as "", because the reader pairs the two lists by index.
        native.append(nativeFileText(file));
        anyNative = anyNative || NativePath::hasRawBytes(file);
    }
    object.insert(kFilesKey, shown);
    if (anyNative)
        object.insert(kNativeFilesKey, native);
    if (first && !first->activationToken.isEmpty())
        object.insert(kActivationTokenKey, first->activationToken);
    if (first && !first->startupId.isEmpty())
        object.insert(kStartupIdKey, first->startupId);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The bytes one file adds to a message (its JSON texts and their commas).
qsizetype encodedFileSize(const QString &file)
{
    // The two brackets stand in for the two commas a file costs, and the comma between the texts
    // is taken off. For "/a" the array ["/a",""] has 9 bytes, less 1 is 8: 4 and 2 for the quoted
    // texts, 2 for their commas.
    return QJsonDocument(QJsonArray{shownFileText(file), nativeFileText(file)}).toJson(QJsonDocument::Compact).size()
           - 1;
}

// The path a message's native bytes give, or nothing when there are none or they are unsound.
std::optional<QString> nativeFileOf(const QJsonValue &value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A NUL would end the path early once it is handed on as a C string.
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.contains('\0'))
        return std::nullopt;
    return NativePath::fromBytes(decoded.decoded);
}

}  // namespace

bool soundActivationToken(const QString &token)
{
    if (token.isEmpty() || token.size() > kLaunchMaxTokenLength)
        return false;
    return std::all_of(token.cbegin(), token.cend(), [](QChar c) {
        return c.unicode() > 0x20 && c.unicode() < 0x7f && c != QLatin1Char('"') && c != QLatin1Char('\\')
               && c != QLatin1Char('\'');
    });
}

LaunchTokens LaunchTokens::fromEnvironment()
{
    return {soundTokenOr(qEnvironmentVariable("XDG_ACTIVATION_TOKEN")),
            soundTokenOr(qEnvironmentVariable("DESKTOP_STARTUP_ID"))};
}

LaunchRequest parseLaunchArguments(const QStringList &arguments, const QString &workingDir)
{
    LaunchRequest request;
    // After "--" a name such as -notes.txt counts as a file; a second "--" does too.
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argument == kShortcutOption) {
            // The next argument is used up as the name whatever it is, even "--". An unknown name
            // clears a shortcut chosen earlier; a closing --shortcut without a name leaves it.
            if (i + 1 < arguments.size())
                request.shortcut = knownShortcut(arguments[++i]);
            continue;
        }
        if (!optionsEnded && argument.startsWith(kShortcutOption + QLatin1Char('='))) {
            // The option has 10 characters, so mid(11) starts just after the "=".
            request.shortcut = knownShortcut(argument.mid(kShortcutOption.size() + 1));
            continue;
        }
        if (argument.isEmpty() || (!optionsEnded && argument.startsWith(QLatin1Char('-'))))
            continue;
        request.files.append(launchFilePath(argument, workingDir).left(kLaunchMaxPathLength + 1));
    }
    return request;
}

QList<QByteArray> encodeLaunchMessages(const LaunchRequest &request)
{
    QList<QByteArray> messages;
    QStringList files;
    qsizetype bytes = 0;
    const auto flush = [&] {
        // The list is still empty only at the first flush, so the shortcut and tokens go into one
        // message and are not repeated.
        messages.append(launchMessage(messages.isEmpty() ? &request : nullptr, files));
        files.clear();
        bytes = 0;
    };
    for (const QString &file : request.files) {
        const qsizetype size = encodedFileSize(file);
        // Tested before the file is added, so the full batch goes out without it: 250 short paths
        // make messages of 100, 100 and 50. With no file in hand nothing is flushed, which keeps
        // an empty message from going ahead of a large first file.
        if (!files.isEmpty()
            && (files.size() >= kLaunchFilesPerMessage || kLaunchMessageFrame + bytes + size > kLaunchMaxMessageBytes))
            flush();
        files.append(file);
        bytes += size;
    }
    // Sends the last batch; without files it still makes one message, or a lone shortcut would be
    // lost.
    if (!files.isEmpty() || messages.isEmpty())
        flush();
    return messages;
}

std::optional<LaunchRequest> decodeLaunchRequest(const QByteArray &bytes)
{
    // Checked before parsing, so an oversized message costs no JSON work.
    if (bytes.size() > kLaunchMaxMessageBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // A missing or non-numeric version reads as 0 and is turned away here too.
    if (object.value(kVersionKey).toInt() != 1)
        return std::nullopt;
    const QJsonArray files = object.value(kFilesKey).toArray();
    if (files.size() > kLaunchFilesPerMessage)
        return std::nullopt;
    const QJsonArray native = object.value(kNativeFilesKey).toArray();
    LaunchRequest request;
    request.shortcut = knownShortcut(object.value(kShortcutKey).toString());
    request.activationToken = soundTokenOr(object.value(kActivationTokenKey).toString());
    request.startupId = soundTokenOr(object.value(kStartupIdKey).toString());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QJsonValue &file = files.at(i);
        if (!file.isString() || !soundLaunchFile(file.toString()))
            return std::nullopt;
        // Lists of different length cannot be paired by index, so the native one is then ignored.
        // An entry that is empty or does not decode falls back to the readable text in the same
        // way.
        const std::optional<QString> own = native.size() == files.size() ? nativeFileOf(native.at(i)) : std::nullopt;
        request.files.append(own && soundLaunchFile(*own) ? *own : file.toString());
    }
    return request;
}

QByteArray encodeLaunchReceipt(const LaunchReceipt &receipt)
{
    const QJsonObject object{{kTakenKey, receipt.taken}, {kRefusedKey, receipt.refused}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<LaunchReceipt> decodeLaunchReceipt(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject object = document.object();
    const QJsonValue taken = object.value(kTakenKey);
    const QJsonValue refused = object.value(kRefusedKey);
    // toInt(-1) gives -1 for a fraction or a number too large for int, so 2.5 is rejected along
    // with negative counts; 0 passes.
    if (!document.isObject() || !taken.isDouble() || !refused.isDouble() || taken.toInt(-1) < 0
        || refused.toInt(-1) < 0)
        return std::nullopt;
    return LaunchReceipt{taken.toInt(), refused.toInt()};
}
