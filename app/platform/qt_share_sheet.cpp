#include "platform/qt_share_sheet.h"

#include "core/platform/device_error.h"
#include "core/platform/ready_future.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

QtShareSheet::QtShareSheet(Clipboard &clipboard, FolderOpener openFolder)
    : m_clipboard(clipboard),
      m_openFolder(openFolder ? std::move(openFolder) : FolderOpener(&QDesktopServices::openUrl))
{
}

QFuture<void> QtShareSheet::share(const QString &text, const QList<ShareFile> &files)
{
    return settledFuture([this, &text, &files] {
        QStringList lines;
        if (!text.isEmpty())
            lines.append(text);
        QStringList folders;
        for (const ShareFile &file : files) {
            lines.append(QDir::toNativeSeparators(file.path));
            const QString folder = QFileInfo(file.path).absolutePath();
            if (!folders.contains(folder))
                folders.append(folder);
        }
        m_clipboard.setText(lines.join(QLatin1Char('\n')));
        for (const QString &folder : folders) {
            if (!m_openFolder(QUrl::fromLocalFile(folder)))
                throw DeviceError(QStringLiteral("无法打开文件所在的文件夹"));
        }
    });
}

void QtClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtClipboard::readText() const
{
    return QGuiApplication::clipboard()->text();
}
