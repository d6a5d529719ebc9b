#pragma once

#include "core/db/column_value.h"
#include "core/platform/clock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The columns of a new attachments row that the device services fill in, not yet inserted:
// the name and path always, the other columns present or absent as the partial row of the
// attachments table has them (an absent column takes its default on insert).
struct AttachmentDraft
{
    QString name;
    QString path;
    ColumnValue<qint64> taskId;
    ColumnValue<qint64> moduleItemId;
    ColumnValue<QString> tags;  // JSON array text
    ColumnValue<bool> isImage;

    friend bool operator==(const AttachmentDraft &, const AttachmentDraft &) = default;
};

// Stores bytes under a file name and gives the stored path; throws DeviceError.
using StoreAttachmentBytes = std::function<QString(const QByteArray &bytes, const QString &name)>;

// The default store: storeAttachmentBytes on the system clock.
StoreAttachmentBytes defaultAttachmentStore();

// Stores the bytes with storeBytes and describes the new row: name = the given name, path =
// the stored path, taskId and moduleItemId present (null when not given), tags present as
// the JSON array text of the list ("[]" when empty), isImage present with isImageName(name).
// The file is stored before the draft exists, so a failed store registers nothing; failures
// are passed on (DeviceError).
AttachmentDraft importAttachmentBytes(const QByteArray &bytes, const QString &name, std::optional<qint64> taskId,
                                      std::optional<qint64> moduleItemId, const QStringList &tags,
                                      const StoreAttachmentBytes &storeBytes);
