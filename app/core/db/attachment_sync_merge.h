#pragma once

#include "core/db/attachments_table.h"

#include <optional>

// The row that an attachment record from the service (or from a backup) becomes on this
// device. The record knows nothing of the device's own state, so the merge keeps it: the
// local file path, the upload address and owning module record where the record has none,
// the cabinet folder, due date and flags where the record does not carry them. Open counts
// only grow (the larger count wins) and the later last-open time wins. Every other column
// is the record's own; the id is always `id`.
AttachmentsCompanion mergeSyncedAttachment(const AttachmentsCompanion &incoming, qint64 id,
                                           const std::optional<Attachment> &local);

// What a local row that stays (it is newer than the record, or a backup's record of the same
// time) takes from the record all the same: the upload address where the row has none, the
// larger open count and the later last-open time. These are no edits and move no update
// time, so every copy of a record keeps them. Nothing when the row already holds them all.
std::optional<AttachmentsCompanion> carriedIntoLocal(const AttachmentsCompanion &incoming, const Attachment &local);
