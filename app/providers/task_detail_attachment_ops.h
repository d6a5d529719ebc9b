#pragma once

#include "app_export.h"
#include "core/attachments/attachment_draft.h"
#include "core/db/attachments_table.h"
#include "core/devices/external_attachment_importer.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ProviderContainer;

// The attachment steps the task detail's cards share, over the container's services. Each
// runs to its end on the container even when the card that started it has gone.

// Deletes each attachment of the ids that still has a row, one after the other: the row (with
// its deletion recorded for sync), the task's stage binding of it (the new stage record goes
// into the stage cache) and then its file. Ids without a row are skipped.
LEDRA_APP_EXPORT QFuture<void> deleteTaskAttachments(ProviderContainer &providers, qint64 taskId,
                                                     const QList<qint64> &attachmentIds);

// The new attachments row of a picked or imported file.
LEDRA_APP_EXPORT AttachmentsCompanion attachmentRowOf(const AttachmentDraft &draft);

// Inserts the row of a picked or imported file and gives its id.
LEDRA_APP_EXPORT QFuture<qint64> insertAttachmentDraft(ProviderContainer &providers, const AttachmentDraft &draft);

// Reads the attachment back and hands it to the upload queue (not awaited by the callers).
LEDRA_APP_EXPORT void offerAttachmentForUpload(ProviderContainer &providers, qint64 attachmentId);

// Binds each attachment, in order, to the stage of the task's record, and puts the last record
// into the stage cache. Nothing for an empty stage id or no ids.
LEDRA_APP_EXPORT QFuture<void> bindAttachmentsToStage(ProviderContainer &providers, qint64 taskId,
                                                      const QList<qint64> &attachmentIds, const QString &stageId);

// The notes of files an import left out, in this order and each only when its count is above
// 0: "N 个超 20MB", "N 个类型不支持", "N 个超出单次上限", "N 个无法读取" (folders, special
// or unreadable files, links that lead nowhere), "N 个指向系统目录（/proc、/sys、/dev），不读取".
LEDRA_APP_EXPORT QStringList importSkipNotes(const ExternalImportOutcome &outcome, int overLimit, int unreadable = 0);
// " · 跳过 3 项（1 个超 20MB、2 个超出单次上限）": the number of files left out and the notes;
// empty when none was.
LEDRA_APP_EXPORT QString importSkipSuffix(const ExternalImportOutcome &outcome, int overLimit, int unreadable = 0);

// The most files one drop or paste takes in.
inline constexpr int kImportFileLimit = 5;
