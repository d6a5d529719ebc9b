#include "platform/qt_file_dialogs.h"

#include "core/documents/doc_text_extract.h"
#include "core/platform/ready_future.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

// Both letter cases: name filters follow the file system's case rules.
const QString kImageFilter = QStringLiteral(
    "图片 (*.jpg *.jpeg *.png *.gif *.webp *.heic *.bmp "
    "*.JPG *.JPEG *.PNG *.GIF *.WEBP *.HEIC *.BMP)");
const QString kAnyFilter = QStringLiteral("所有文件 (*)");
const QString kDocumentFilter = QStringLiteral(
    "文档 (*.txt *.md *.markdown *.docx *.pdf *.TXT *.MD *.MARKDOWN *.DOCX *.PDF)");

}  // namespace

QFuture<std::optional<PickedFile>> QtFileOpenPicker::pickFile(PickKind kind)
{
    // The dialog is modal on the window's thread; the file is read on a worker.
    const bool images = kind == PickKind::images;
    const QString filter = images ? kImageFilter : kind == PickKind::documents ? kDocumentFilter : kAnyFilter;
    const QString path = QFileDialog::getOpenFileName(
        nullptr, images ? QStringLiteral("选择图片") : QStringLiteral("选择文件"), QString(), filter);
    if (path.isEmpty())
        return readyFuture(std::optional<PickedFile>());
    const qint64 maxBytes = kind == PickKind::documents ? DocTextLimits::maxFileBytes : -1;
    return readChosenFileInBackground(path, maxBytes).then([](PickedFile file) {
        return std::optional<PickedFile>(std::move(file));
    });
}

QFuture<std::optional<QString>> QtFileSaveDialog::chooseSavePath(const QString &title,
                                                                 const QString &suggestedName)
{
    return settledFuture([&title, &suggestedName]() -> std::optional<QString> {
        const QString path = QFileDialog::getSaveFileName(nullptr, title, startPath(suggestedName), kAnyFilter);
        if (path.isEmpty())
            return std::nullopt;
        return path;
    });
}

QString QtFileSaveDialog::startPath(const QString &suggestedName)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? suggestedName : QDir(documents).filePath(suggestedName);
}
