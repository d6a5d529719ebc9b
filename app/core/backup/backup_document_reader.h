#pragma once

#include "core/platform/ordered_json.h"

#include <QString>

#include <functional>
#include <istream>
#include <optional>
#include <utility>
#include <vector>

// Reads a backup document ("backup.json") from a stream, record by record, so that memory
// stays bounded by one record however long the document is: every element of a data section
// is built on its own and handed to a visitor, then dropped.

// The data sections of a backup document, in the order the writer puts them.
enum class BackupSection { tasks, moduleItems, attachments, cabinetTags, taskLogs, deletedRecords };

// "tasks", "moduleItems", ... as the document names the section.
QString sectionKey(BackupSection section);

// Called for every element of a data section that is a JSON object, in document order.
using BackupRecordVisitor = std::function<void(BackupSection, const OrderedJson &)>;

// What a read found besides the records.
struct BackupDocumentOutline
{
    // The top-level value was an object.
    bool isObject = false;
    // The top-level members other than "data" (the manifest's members), in document order.
    OrderedJson header = OrderedJson::object();
    // "data" was an object holding the six sections as arrays and "kv" as an object.
    bool dataShaped = false;
    // The members of "kv": key and the text form of the value.
    std::vector<std::pair<QString, QString>> kv;
};

// Why a read stopped before the end of the document.
enum class BackupDocumentFailure {
    // Not JSON, or nested deeper than the JSON helper allows.
    unparsable,
    // One record or header member holds more values than nodeLimit.
    recordTooLarge,
};

// Reads the document from the stream into outline, handing the records to visit. Gives
// nothing when the whole document was read, else why it stopped. A visitor's exception passes
// through unchanged.
std::optional<BackupDocumentFailure> readBackupDocument(std::istream &in, qint64 nodeLimit,
                                                        const BackupRecordVisitor &visit,
                                                        BackupDocumentOutline &outline);
