#include "core/db/database_maintenance.h"

#include "core/db/app_migration.h"
#include "core/db/attachment_file.h"
#include "core/db/schema.h"
#include "core/db/sql_connection.h"
#include "core/db/tasks_table.h"
#include "core/models/enums.h"

void markOverdueTasks(SqlConnection &connection, const QDateTime &now)
{
    const qint64 today = toUnixSeconds(now.date().startOfDay());
    const QString done = TaskStatusTextConverter::toSql(TaskStatus::done);
    const QString overdue = TaskStatusTextConverter::toSql(TaskStatus::overdue);
    // A status that every device derives from the clock alone is no change of this device's
    // own: it leaves the local change stamps alone, so it sends nothing anywhere.
    const SqlConnection::RemoteWriteScope derived(connection);
    connection.transaction([&] {
        updateRows(connection, TasksCompanion{.status = TaskStatus::progress},
                   QStringLiteral("status = ? AND deadline >= ? AND deleted_at IS NULL"), {overdue, today});
        updateRows(connection, TasksCompanion{.status = TaskStatus::overdue},
                   QStringLiteral("status NOT IN (?, ?) AND deadline < ? AND deleted_at IS NULL"),
                   {done, overdue, today});
    });
}

void wipeLocalData(SqlConnection &connection, const Clock &clock)
{
    QStringList paths;
    connection.transaction([&] {
        for (const SqlRow &row : connection.select(QStringLiteral("SELECT path FROM attachments WHERE path <> ''")))
            paths << row.text(QStringLiteral("path"));
        // Table order: tasks, task_logs, attachments, cabinet_tags, module_items,
        // deleted_records, app_settings, folders.
        for (const TableSchema *table : allTableSchemas())
            connection.remove(*table);
        ensureCabinetRoot(connection, clock);
    });
    for (const QString &path : std::as_const(paths))
        deleteAttachmentFile(path);
}
