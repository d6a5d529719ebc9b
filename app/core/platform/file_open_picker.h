#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <optional>

// A file the user chose: its own name (without folders) and its bytes.
struct PickedFile
{
    QString name;
    QByteArray bytes;
};

// What an open-file dialog offers.
// documents: the texts the document tools read (txt, md, markdown, docx, pdf).
enum class PickKind { anyFile, images, documents };

// Reads a chosen file on a worker thread: its own name and its bytes. Fails with a DeviceError
// when it cannot be read, or when maxBytes is not negative and the file is larger.
QFuture<PickedFile> readChosenFileInBackground(const QString &path, qint64 maxBytes = -1);

// The platform's open-file dialog for one file. Gives nothing when the user cancels; a file
// that cannot be read fails the future with a DeviceError.
class FileOpenPicker
{
public:
    virtual ~FileOpenPicker() = default;
    virtual QFuture<std::optional<PickedFile>> pickFile(PickKind kind) = 0;
};
