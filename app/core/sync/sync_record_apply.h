#pragma once

#include "core/platform/ordered_json.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppDatabase;
class SqlConnection;

// Record id -> tombstone time (epoch milliseconds) of one group of the tombstone log.
using TombstoneTimes = QHash<qint64, qint64>;
// The tombstones of a pull by group: "task", "attachment" and each module's kind ("meeting").
using TombstoneGroups = QHash<QString, TombstoneTimes>;

// The group of a tombstone kind: every kind stands for itself.
QString tombstoneGroupOfKind(const QString &kind);

// The update time that stands for a pulled record without a usable "updatedAt": the start of
// the epoch, so such a record never replaces a stored row and never outlives a tombstone.
QDateTime unknownRemoteUpdatedAt();

// What applying one pulled array document did.
struct AppliedRecords
{
    // Rows written.
    int written = 0;
    // Records this version cannot read (an id or a typed field such as progress that is not
    // a number), passed by so the rest of the document still applies.
    int skipped = 0;
    // The records of `skipped` refused for an id at or past 2^53, each named by its name or
    // title and the id ("「周例会」（编号 9007199254740993）").
    QStringList refused{};
    // A record arrived whose id carries this database's tag and that this database never
    // made: another device drew the same tag, and this database drew another one.
    bool tagRedrawn = false;
    // Records of this device moved to new ids by ApplyOptions::keepApart.
    int movedApart = 0;
    // What ApplyOptions::readAfter read.
    std::optional<QString> readAfter;
    // ApplyOptions::locallyPending said yes.
    bool locallyPending = false;
    // Records of the table (after the document was applied) that the document lacks or holds
    // in an older version, and attachments holding an upload address, open count or last open
    // that their record lacks (carried onto a newer record from this device's copy): this
    // device's, which the service has not had.
    int aheadOfService = 0;
    // This device removed records of the document for good and has not pushed that yet.
    bool removalsWaiting = false;
    // Records of the document that a removal of the log takes (no newer than it): a post that
    // merged a copy read before the removal put them back, and the service should not hold them.
    int removedButHeld = 0;
    // The document holds everything of this device's as new as the device holds it, and
    // nothing the log removes.
    bool inStep() const { return !locallyPending && aheadOfService == 0 && !removalsWaiting && removedButHeld == 0; }
    bool operator==(const AppliedRecords &) const = default;
};

// How a pulled array document is written.
struct ApplyOptions
{
    // Read in the same job after the last record, so that no other write comes between: the
    // caller's text of the table as the document now stands.
    std::function<QString(SqlConnection &)> readAfter;
    // Asked first, in the same job: true when the table holds changes of this device that the
    // service has not had yet (by the local change stamps).
    std::function<bool(SqlConnection &)> locallyPending;
    // Called last in the same job when the result is inStep(): the caller notes that the
    // device's data of the document stands as the service has it.
    std::function<void(SqlConnection &)> noteInStep;
    // Called in the same job with the parsed document before any record is written: moves this
    // device's records that must stay apart from the document's (keep_apart.h) and gives how
    // many moved.
    std::function<int(SqlConnection &, const OrderedJson &)> keepApart;
};

// Records written in one transaction: a pull that ends half-way (the program killed, a
// database failure) keeps every batch before it whole, and the next pull brings the rest.
inline constexpr int kApplyBatchSize = 2000;

// Writing a pulled array document into its table (`now` fills a record's missing times). Each
// walks the array in order and passes by what is not an object, has no id, is rejected by its
// decoder, is killed by a tombstone at least as new as the record, or was removed for good
// here and the removal not pushed yet; a record whose id is not a number, or that its decoder
// cannot read, is counted as skipped and passed by too, so one bad record never blocks the
// others. Every other record goes through the table's guarded upsert, which keeps a local row
// that is strictly newer and takes the service's record over a different one of the same time.
// Then the table is held against the document: a row the document lacks, or holds in an
// older version, is this device's own and counts in aheadOfService. The document is parsed,
// read and written in one job on the database's worker, kApplyBatchSize records to a
// transaction. A database failure fails the result (the batches before it stay written), so
// that the caller never takes a pull that ended early for a whole one. A text that is not an
// array writes nothing and holds nothing against the table.
QFuture<AppliedRecords> applyTaskRecords(AppDatabase &db, const QString &text, const QDateTime &now,
                                         const TombstoneTimes &tombstones, ApplyOptions options = {});
QFuture<AppliedRecords> applyModuleRecords(AppDatabase &db, const QString &text, const QDateTime &now,
                                           const TombstoneTimes &tombstones, ApplyOptions options = {});
QFuture<AppliedRecords> applyAttachmentRecords(AppDatabase &db, const QString &text, const QDateTime &now,
                                               const TombstoneTimes &tombstones, ApplyOptions options = {});

// The apply operation of an array document (tasks, attachments or a module document), with
// the tombstones of its group.
QFuture<AppliedRecords> applyArrayDocument(AppDatabase &db, const QString &key, const QString &text,
                                           const QDateTime &now, const TombstoneGroups &tombstones,
                                           ApplyOptions options = {});
// The same for the document's UTF-8 bytes as the service sent them, without a round trip
// through UTF-16 (a first pull's tasks document can be many megabytes).
QFuture<AppliedRecords> applyArrayDocumentUtf8(AppDatabase &db, const QString &key, std::string utf8,
                                               const QDateTime &now, const TombstoneGroups &tombstones,
                                               ApplyOptions options = {});
