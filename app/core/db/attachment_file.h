#pragma once

#include <QString>
#include <QStringList>

// Deletes the local copy of an attachment when a file is there. Only a file that lies in
// the application's own folders (the documents or the temporary folder) is deleted; any
// other path, a folder, a missing file and every error are passed over silently.
void deleteAttachmentFile(const QString &path);

// deleteAttachmentFile for each path.
void deleteAttachmentFiles(const QStringList &paths);
