// The transaction core of removing a task for good. deleteTask and a "task" tombstone from
// the service both remove a task this way.
#include "core/db/task_dao.h"

void TaskDao::deleteTaskInTransaction(SqlConnection &connection, qint64 id, QStringList *filesToDelete)
{
    removeOwnedAttachments(connection, QStringLiteral("task_id"), id, filesToDelete);
    connection.remove(TaskLogsTable::schema(), QStringLiteral("task_id = ?"), {id});
    addTombstone(connection, QStringLiteral("task"), id);
    connection.remove(TasksTable::schema(), QStringLiteral("id = ?"), {id});
}
