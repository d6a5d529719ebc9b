#pragma once

#include <QFuture>
#include <QString>

#include <optional>

// The platform's save-file dialog: asks where a file should go and gives the chosen path, or
// nothing when the user cancels. It writes nothing itself; the caller writes the file.
class FileSaveDialog
{
public:
    virtual ~FileSaveDialog() = default;
    virtual QFuture<std::optional<QString>> chooseSavePath(const QString &title, const QString &suggestedName) = 0;
};
