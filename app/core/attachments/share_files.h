#pragma once

#include "core/platform/file_save_dialog.h"
#include "core/platform/share_sheet.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

// Files prepared for the share sheet and the saving of event cards. Share copies go to
// "share_attachments" and event cards to "event_cards" under the temporary folder; later
// shares of the same name overwrite them, and the application never deletes them.

// What a share needs of an attachment row.
struct AttachmentShareSource
{
    QString name;
    QString path;
    bool isImage = false;
};

// The folders of share copies and event cards (not created here).
QString shareAttachmentsDir();
QString eventCardsDir();

// The MIME type of a shared image by the lower-cased extension of its name: image/png,
// image/gif, image/webp, image/bmp, else image/jpeg.
QString shareMimeType(const QString &name);

// Copies the image attachments whose file exists into the share folder and describes each
// copy, in input order. A copy is named after the attachment (made safe; "附件" when the
// name without its extension is blank); a name already used in this call gets " (1)",
// " (2)" ... before the extension. An attachment that cannot be copied is left out.
QList<ShareFile> collectAttachmentShareFiles(const QList<AttachmentShareSource> &attachments);

// Writes an event card into the event-card folder under the given name (made safe; the
// base "事件卡" when nothing of it is left), replacing an older file, and gives its path.
// Throws DeviceError when it cannot be written.
QString writeEventShareTempFile(const QByteArray &png, const QString &fileName);

// Asks the save dialog (title "保存事件卡") where the event card goes, with the suggested
// name made safe, then writes the bytes there atomically, replacing any file, and gives the
// path. Nothing when the dialog is cancelled; a failed write fails the future with a
// DeviceError.
QFuture<std::optional<QString>> saveEventImage(const QByteArray &png, const QString &suggestedName,
                                               FileSaveDialog &dialog);
