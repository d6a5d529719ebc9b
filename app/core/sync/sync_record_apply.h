#pragma once

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QString>

class AppDatabase;

// Record id -> tombstone time (epoch milliseconds) of one group of the tombstone log.
using TombstoneTimes = QHash<qint64, qint64>;
// The tombstones of a pull by group: "task", "attachment" and "module".
using TombstoneGroups = QHash<QString, TombstoneTimes>;

// The group of a tombstone kind: "task" and "attachment" stand for themselves, every other
// kind is "module".
QString tombstoneGroupOfKind(const QString &kind);

// The update time that stands for a pulled record without a usable "updatedAt": the start of
// the epoch, so such a record never replaces a stored row and never outlives a tombstone.
QDateTime unknownRemoteUpdatedAt();

// Writing a pulled array document into its table (`now` fills a record's missing times). Each walks the array in order and skips
// what is not an object, has no id, is rejected by its decoder or is killed by a tombstone
// at least as new as the record; every other record goes through the table's guarded upsert,
// which keeps a local row that is not strictly older. An id that is not a number, a decoder's
// type error or a database failure ends the walk; the rows written so far stay. Each gives
// the number of rows written and never fails; a text that is not an array writes nothing.
QFuture<int> applyTaskRecords(AppDatabase &db, const QString &text, const QDateTime &now,
                          const TombstoneTimes &tombstones);
QFuture<int> applyModuleRecords(AppDatabase &db, const QString &text, const QDateTime &now,
                          const TombstoneTimes &tombstones);
QFuture<int> applyAttachmentRecords(AppDatabase &db, const QString &text, const QDateTime &now,
                          const TombstoneTimes &tombstones);

// The apply operation of an array document (tasks, attachments or a module document), with
// the tombstones of its group.
QFuture<int> applyArrayDocument(AppDatabase &db, const QString &key, const QString &text, const QDateTime &now,
                                const TombstoneGroups &tombstones);
