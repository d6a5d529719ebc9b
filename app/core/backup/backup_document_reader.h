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
// is built on its own and handed to a visitor, then dropped. What one record may hold, in
// values and in bytes, and how many elements the whole document may have are capped, so a
// hostile document costs bounded memory and bounded work however far it inflates.

// The data sections of a backup document, in the order the writer puts them. The first six
// are in every backup; folders, categoryRules and dutyRoster came later and may be missing
// (readers before them pass them by, as they pass by every member of "data" they do not know).
// dutyRoster holds at most one record: the duty roster as the roster store keeps it.
enum class BackupSection {
    tasks,
    moduleItems,
    attachments,
    cabinetTags,
    taskLogs,
    deletedRecords,
    folders,
    categoryRules,
    dutyRoster
};

// "tasks", "moduleItems", ... as the document names the section.
QString sectionKey(BackupSection section);

// Called for every element of a data section that is a JSON object, in document order.
using BackupRecordVisitor = std::function<void(BackupSection, const OrderedJson &)>;

// A set of sections, one bit each.
using BackupSections = unsigned;
inline constexpr BackupSections kEveryBackupSection = ~0u;
constexpr BackupSections backupSectionBit(BackupSection section)
{
    return 1u << unsigned(section);
}

// What a read found besides the records.
struct BackupDocumentOutline
{
    // The top-level value was an object.
    bool isObject = false;
    // The top-level members other than "data" (the manifest's members), in document order.
    OrderedJson header = OrderedJson::object();
    // "data" was an object holding the six sections every backup has as arrays and "kv" as an
    // object.
    bool dataShaped = false;
    // The later sections (folders, categoryRules, dutyRoster) whose value is not an array: each
    // is passed by on its own, the rest of the document is read as usual.
    BackupSections misshapen = 0;
    // The members of "kv": key and the text form of the value.
    std::vector<std::pair<QString, QString>> kv;
};

// Why a read stopped before the end of the document.
enum class BackupDocumentFailure {
    // Not JSON, or nested deeper than the JSON helper allows.
    unparsable,
    // One record, header member or kv value holds more values or bytes than allowed, or a
    // single token or run of blanks anywhere is longer than a record may be.
    recordTooLarge,
    // The document has more elements (records, kv entries and values passed by) than allowed.
    tooManyElements,
    // The kv entries together are larger than allowed.
    settingsTooLarge,
};

// What one reading allows.
struct BackupReadCaps
{
    // Values (objects, arrays, texts, numbers) in one record, header member or kv value.
    qint64 recordValues = 1'000'000;
    // Bytes of one record, header member or kv value, and of any single token.
    qint64 recordBytes = 64LL * 1024 * 1024;
    // Records, kv entries and values passed by, in the whole document.
    qint64 elements = 10'000'000;
    // Bytes of all kv entries together, each counted with some room for its bookkeeping.
    qint64 settingsBytes = 256LL * 1024 * 1024;
};

// Reads the document from the stream into outline, handing the records of the wanted
// sections to visit; the records of the other sections are read past without being built,
// held to the same caps, so the reading stops and fails alike. Gives nothing when the whole
// document was read, else why it stopped; past a cap it stops without reading further. A
// visitor's exception passes through unchanged.
std::optional<BackupDocumentFailure> readBackupDocument(std::istream &in, const BackupReadCaps &caps,
                                                        const BackupRecordVisitor &visit,
                                                        BackupDocumentOutline &outline,
                                                        BackupSections wanted = kEveryBackupSection);
