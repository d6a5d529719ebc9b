#include "providers/attachment_opening.h"

#include "core/db/attachments_table.h"
#include "core/devices/recordings.h"
#include "core/files/external_file_rules.h"
#include "core/platform/ready_future.h"
#include "providers/provider_container.h"

#include <QFileInfo>

namespace {

// Names the desktop would run or install rather than show: the types refused at import, and
// launchers (".desktop"), which a file manager's opener may start.
bool runnableName(const QString &name)
{
    return !externalFileAllowed(name) || name.trimmed().endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

// A stored file of this device, not an inline data address.
bool storedLocally(const Attachment &row)
{
    return !row.path().isEmpty() && !row.path().startsWith(QLatin1String("data:"));
}

}  // namespace

bool playsAsRecording(const Attachment &row)
{
    return storedLocally(row) && (isRecordingName(row.name()) || isRecordingName(row.path()));
}

bool opensWithSystem(const Attachment &row)
{
    return !row.isImage() && storedLocally(row) && !playsAsRecording(row) && !runnableName(row.name())
           && !runnableName(QFileInfo(row.path()).fileName());
}

QFuture<QString> openAttachmentWithSystem(ProviderContainer &providers, const Attachment &row)
{
    if (runnableName(row.name()) || runnableName(QFileInfo(row.path()).fileName()))
        return readyFuture(QStringLiteral("此类文件不能直接打开"));
    const QFileInfo file(row.path());
    if (!storedLocally(row) || !file.isFile())
        return readyFuture(QStringLiteral("文件不在本机，无法打开"));
    return providers.foundation().openLocalFile(file.absoluteFilePath()).then(fileOpeningRefusal);
}

QString fileOpeningRefusal(FileOpening opening)
{
    switch (opening) {
    case FileOpening::opened:
        return QString();
    case FileOpening::noProgram:
        return QStringLiteral("没有可打开此文件的程序");
    case FileOpening::programFailed:
        return QStringLiteral("默认程序未能打开此文件");
    case FileOpening::onlyThisProgram:
        return QStringLiteral("此类文件的默认程序是本程序，没有其他可打开它的程序");
    }
    return QString();
}
