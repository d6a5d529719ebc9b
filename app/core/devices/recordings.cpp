/*
 * Copies a finished recording into the application's own folder and derives the texts and the
 * attachment row that go with it. Only storing touches the disk, and it does so on a worker; the
 * label, name and row helpers work from their arguments alone. The path that storing yields is the
 * one to hand to buildRecordingCompanion, because the source path is normally gone by then.
 */
#include "core/devices/recordings.h"

#include "core/files/file_io.h"
#include "core/files/file_names.h"
#include "core/platform/app_paths.h"
#include "core/platform/device_error.h"
#include "core/platform/worker.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

QString storeRecordingNow(const QString &sourcePath, const QString &displayName, const Clock &clock)
{
    const QString dir = recordingsDir();
    ensureFolder(dir);
    QString extension = storedExtension(displayName);
    if (extension.isEmpty())
        extension = QStringLiteral(".m4a");
    // A missing source, or a folder in its place, gets its own message; failing to open and
    // failing while reading share the other one.
    if (!QFileInfo(sourcePath).isFile())
        throw DeviceError(QStringLiteral("录音文件不存在，无法保存"));
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        throw DeviceError(QStringLiteral("录音文件无法读取"));
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        throw DeviceError(QStringLiteral("录音文件无法读取"));
    source.close();
    // The whole recording is in memory by now. Removal has to stay after this write: when the
    // write throws, the source is still there for another try.
    const QString stored = writeNumberedNewFile(dir, QStringLiteral("r"), clock.nowMillis(), extension, bytes);
    QFile::remove(sourcePath);
    return stored;
}

}  // namespace

QString recordingsDir()
{
    return AppPaths::documentsDir() + QStringLiteral("/recordings");
}

QFuture<QString> storeRecordingFile(const QString &sourcePath, const QString &displayName, const Clock &clock)
{
    // The texts are copied into the task because the caller's may be gone before the worker runs;
    // the clock is held by reference.
    return runOnWorker([sourcePath, displayName, &clock] { return storeRecordingNow(sourcePath, displayName, clock); });
}

QString recordingDisplayName(const QDateTime &stoppedAt)
{
    // The year is left out: 5 March, 14:07:09 gives "录音_0305_140709.m4a" in any year, so the name
    // is for display and does not identify a recording.
    return QStringLiteral("录音_") + stoppedAt.toString(QStringLiteral("MMdd_HHmmss")) + QStringLiteral(".m4a");
}

QString recordingDurationLabel(qint64 seconds)
{
    if (seconds < 60)
        return QString::number(seconds) + QChar(0x2033);
    // There is no hour part: 125 gives 2′05″ and 3600 gives 60′00″.
    return QString::number(seconds / 60) + QChar(0x2032)
           + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0')) + QChar(0x2033);
}

QString recordingExtOf(const QString &nameOrPath)
{
    const QString last = nameOrPath.mid(nameOrPath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    // Covers no dot at all (-1), a leading dot (".m4a") and a trailing one ("take.").
    // "/x/take.M4A" passes and gives "m4a".
    if (dot <= 0 || dot == last.size() - 1)
        return {};
    return last.mid(dot + 1).toLower();
}

bool isRecordingName(const QString &nameOrPath)
{
    static const QSet<QString> kAudioExtensions = {
        QStringLiteral("m4a"),  QStringLiteral("aac"), QStringLiteral("mp3"),
        QStringLiteral("wav"),  QStringLiteral("amr"), QStringLiteral("ogg"),
        QStringLiteral("flac"), QStringLiteral("3gp"), QStringLiteral("opus"),
    };
    return kAudioExtensions.contains(recordingExtOf(nameOrPath));
}

AttachmentDraft buildRecordingCompanion(const QString &displayName, std::optional<qint64> moduleItemId,
                                        const QString &storedPath)
{
    AttachmentDraft draft;
    draft.name = displayName;
    draft.path = storedPath;
    draft.isImage = false;
    if (moduleItemId)
        draft.moduleItemId = *moduleItemId;
    return draft;
}
