#pragma once

#include "core/models/sync_keys.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The shared tombstone log (document "deleted_log_v1"): which records some device removed
// for good, so that another device's copy of an array document does not bring them back.
// syncKeyOfKind (core/models/sync_keys.h) names the document a tombstone's kind concerns.

// One tombstone: the kind ("task", "attachment" or a synchronised module name), the removed
// row's id and the removal time in epoch milliseconds.
struct DeletedLogEntry
{
    QString kind;
    qint64 id = 0;
    qint64 at = 0;

    bool operator==(const DeletedLogEntry &) const = default;
};

// The entries in document order; elements without a non-empty kind or with a non-numeric id
// or at are skipped. Text that is not a JSON array gives the empty list.
QList<DeletedLogEntry> decodeDeletedLog(const QString &text);

// The log with the additions folded in, one entry per (kind, id): a later `at` replaces an
// earlier one in its first place; on equal times the entry put first stays.
QString mergeDeletedLogs(const std::optional<QString> &existing, const QList<DeletedLogEntry> &additions);

// The array document without the objects whose numeric id is in ids. The text comes back
// unchanged when ids is empty, when it is not a JSON array, or when some object's id is
// present but not a number.
QString applyTombstones(const QString &text, const QSet<qint64> &ids);
// The array document without the records that a removal takes: id -> removal time (epoch
// milliseconds); a record whose updatedAt is no later than its removal's time goes (one
// without a readable updatedAt too). The text as it is when nothing goes or it is no array.
QString dropRemovedRecords(const QString &text, const QHash<qint64, qint64> &removedAtMs);
