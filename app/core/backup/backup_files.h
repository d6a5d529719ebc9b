#pragma once

#include "core/backup/backup_archive.h"

#include <QHash>
#include <QString>

#include <optional>

// Putting a backup's attachment files back into the attachment folder.

// The "attachments" folder of the documents folder, created with its parents; nothing when
// it cannot be created.
std::optional<QString> resolveBackupAttachmentsDir();

// The extension of the name's last component, dot included, when it is 1 to 10 letters or
// digits; else "".
QString safeExtOf(const QString &name);
// The first attachment record whose numeric id equals id.
const OrderedJson *findRecordById(const std::vector<OrderedJson> &records, qint64 id);
// The record's name when it is a non-empty text, else "attachment-<id>".
QString attachmentDisplayName(const BackupBundle &bundle, qint64 id);
// The record's usable localFile, else "a<id>" and the safe extension of the display name.
QString attachmentFileName(const BackupBundle &bundle, qint64 id);

// Writes each "files/<id>" entry whose key is a decimal id into the folder, streamed and
// against its size limit, and gives attachment id to restored path. A file of the wanted name
// is reused only when its bytes are identical; otherwise the file goes under a fresh name, so
// no other attachment's file is ever replaced. A name that would leave the folder is refused
// (the file is not restored). Throws BackupFormatException when an entry inflates beyond its
// limit; files that cannot be written are skipped.
QHash<qint64, QString> restoreBackupFiles(const BackupBundle &bundle, const QString &directory,
                                          const BackupProgress &progress = {});
