#pragma once

#include "core/sync/sync_api.h"
#include "core/sync/sync_meta_store.h"

#include "core/db/tasks_table.h"

#include <QFuture>
#include <QStringList>

class AppDatabase;
class SqlConnection;

// The documents a push sends for the dirty keys, read from the database in one job: the
// tasks, the dirty module documents ("[]" for a module without records) and the attachments
// as array texts from the table's rows, then every other dirty document of the synchronised
// list as its stored row, or {"items":[]} when the row is absent. The stages document is left
// out while its row is absent or blank; the tombstone log and keys outside the list are never
// sent. With the documents come the local change stamps and the marks of the dirty keys as
// they stood when the documents were read (sync_meta_store.h).
struct OutgoingRead
{
    SyncOutgoing documents;
    LocalStamps stamps;
    SyncMarks marks;
    // The array documents as the engine's watches give them (watchedArrayDocument), read with
    // the documents: what the engine measures later changes of this device against once the
    // push has gone through.
    QHash<QString, QString> watched;
};
QFuture<OutgoingRead> readOutgoing(AppDatabase &db, const QStringList &dirtyKeys, const SyncMetaStore &meta);

// The local text of an array document from the table's rows, inside the caller's job: the
// tasks in table order, the attachments by id, or a module's records ("[]" without any).
QString localArrayDocument(SqlConnection &connection, const QString &key);

// The text of an array document as the engine's watch of its table gives it, inside the
// caller's job: the tasks by ascending deadline (recycle bin included) in their comparable
// form (comparableTasksText), the others as localArrayDocument.
QString watchedArrayDocument(SqlConnection &connection, const QString &key);

// The rows of the engine's watch of the tasks, in its order, inside the caller's job.
std::vector<Task> watchedTasks(SqlConnection &connection);
