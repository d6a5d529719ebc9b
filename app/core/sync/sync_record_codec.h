#pragma once

#include "core/db/attachments_table.h"
#include "core/db/module_items_table.h"
#include "core/db/tasks_table.h"
#include "core/platform/ordered_json.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The JSON form of the rows that travel between devices and into backups: tasks (document
// "work_tasks_data"), work-module records (one document per module) and attachments
// ("attachments_data"). Encoders write the keys in a fixed order and compact text, so equal
// rows always give equal text: the sync engine compares documents character by character.
// Decoders give insertable rows; "now" fills a missing creation or update time.

// Raised by a decoder when a task or module `id`, or a task `progress`, is present and not a
// number. Unlike a rejected record (a decoder's empty result), it ends the reading of the
// whole synchronised document; a backup import skips such a record (BackupRecordReader).
class SyncRecordTypeError : public std::runtime_error
{
public:
    explicit SyncRecordTypeError(const QString &field);
    const QString &field() const { return m_field; }

private:
    QString m_field;
};

// Raised by a decoder when a record's id, or an attachment's task or module id, lies at or
// past 2^53 (a JSON number does not carry it exactly, and a new id made above it could not
// keep the device's tag): the record is refused, not applied. A sync pull counts and names
// it; a backup import skips it as a record that does not read.
class SyncRecordIdRangeError : public SyncRecordTypeError
{
public:
    explicit SyncRecordIdRangeError(const QString &field, qint64 id);
    qint64 id() const { return m_id; }

private:
    qint64 m_id;
};

// A date as the records carry it: local ISO-8601 time with milliseconds, no zone; "" for no
// date (never null).
QString syncDateText(const std::optional<QDateTime> &time);
// A record date: a non-empty JSON string that reads as ISO-8601; anything else is no date.
std::optional<QDateTime> parseSyncDate(const OrderedJson *value);

OrderedJson encodeTask(const Task &task);
// The compact array text of the tasks, in the order given.
QString encodeTasks(const std::vector<Task> &tasks);
// The same with every overdue status given as in progress: what the sync engine compares to
// tell a change of this device's, since every device derives "overdue" from the clock alone
// and a status that only the clock moved is nothing to send.
QString comparableTasksText(const std::vector<Task> &tasks);
// Appends the compact text of the task's record (as encodeTask gives it) to UTF-8 output.
void appendTaskText(std::string &out, const Task &task);

OrderedJson encodeModuleItem(const ModuleItem &item);
// Document key to the array text of its records, in the order given; modules without a
// document are left out, and a key appears only when it has at least one record.
QMap<QString, QString> encodeModuleItems(const std::vector<ModuleItem> &items);

OrderedJson encodeAttachment(const Attachment &attachment);
// The compact array text of the attachments, sorted by ascending id.
QString encodeAttachments(const std::vector<Attachment> &attachments);

// Nothing when the record is rejected; throws SyncRecordTypeError on a non-numeric `id` or
// `progress`. The repeat rule and count are left out.
std::optional<TasksCompanion> decodeTaskCompanion(const OrderedJson &object, const QDateTime &now);
// Nothing when the record is rejected; throws SyncRecordTypeError on a non-numeric `id`.
std::optional<ModuleItemsCompanion> decodeModuleItemCompanion(const OrderedJson &object, const QDateTime &now);
// Nothing when the record is rejected (an `id` that is not a number or an integer text, or a
// `name` that is not a string). The path is set to ""; the cabinet columns are set only when
// the record carries their keys.
std::optional<AttachmentsCompanion> decodeAttachmentCompanion(const OrderedJson &object, const QDateTime &now);
