#include "core/db/app_migration.h"

#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/folders_table.h"
#include "core/db/schema.h"
#include "core/db/sql_connection.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"
#include "core/platform/clock.h"

namespace {

const QString kAttachments = QStringLiteral("attachments");
const QString kTasks = QStringLiteral("tasks");

void create(SqlConnection &connection, const TableSchema &table)
{
    connection.execute(table.createSql());
}

void addMissingColumns(SqlConnection &connection, const TableSchema &table, const QStringList &columns)
{
    const QSet<QString> present = connection.columnNames(table.name);
    for (const QString &column : columns) {
        if (!present.contains(column))
            connection.execute(table.addColumnSql(column));
    }
}

// Rebuilds "attachments" in its current shape under its own name, keeping every row's id
// and older columns; the upload address starts empty and the update time is the creation
// time. An earlier rebuild interrupted between its statements left "attachments_v4"
// behind, with the new table missing, empty or partly filled: that one is finished.
void rebuildAttachments(SqlConnection &connection)
{
    const TableSchema &attachments = AttachmentsTable::schema();
    const QString previous = QStringLiteral("attachments_v4");
    if (!connection.tableExists(previous)) {
        if (!connection.tableExists(kAttachments)) {
            create(connection, attachments);
            return;
        }
        connection.execute(QStringLiteral("ALTER TABLE attachments RENAME TO attachments_v4"));
    }
    create(connection, attachments);
    connection.execute(QStringLiteral(
        "INSERT INTO attachments (id, task_id, name, path, tags, is_image, created_at, remote_url, updated_at) "
        "SELECT id, task_id, name, path, tags, is_image, created_at, NULL, created_at FROM attachments_v4 "
        "WHERE id NOT IN (SELECT id FROM attachments)"));
    connection.execute(QStringLiteral("DROP TABLE attachments_v4"));
}

void createSchema(SqlConnection &connection, const Clock &clock)
{
    for (const TableSchema *table : allTableSchemas())
        create(connection, *table);
    ensureCabinetRoot(connection, clock);
}

void upgradeSchema(SqlConnection &connection, int from, const Clock &clock)
{
    const TableSchema &tasks = TasksTable::schema();
    const TableSchema &attachments = AttachmentsTable::schema();
    if (from < 2) {
        create(connection, TaskLogsTable::schema());
        create(connection, attachments);
        create(connection, CabinetTagsTable::schema());
    }
    if (from < 3)
        create(connection, DeletedRecordsTable::schema());
    if (from < 4)
        addMissingColumns(connection, tasks, {QStringLiteral("checklist")});
    if (from < 5)
        rebuildAttachments(connection);
    if (from < 6)
        addMissingColumns(connection, attachments, {QStringLiteral("module_item_id")});
    const bool hasTasks = connection.tableExists(kTasks);
    if (from < 7 && hasTasks)
        addMissingColumns(connection, tasks, {QStringLiteral("department")});
    if (from < 8 && hasTasks)
        addMissingColumns(connection, tasks, {QStringLiteral("deleted_at")});
    if (from < 10 && hasTasks)
        addMissingColumns(connection, tasks, {QStringLiteral("repeat_rule"), QStringLiteral("repeat_count")});
    if (from < 9) {
        create(connection, FoldersTable::schema());
        const bool hasAttachments = connection.tableExists(kAttachments);
        if (hasAttachments) {
            addMissingColumns(connection, attachments,
                              {QStringLiteral("folder_id"), QStringLiteral("due_date"), QStringLiteral("star_flag"),
                               QStringLiteral("red_flag"), QStringLiteral("opens"), QStringLiteral("last_open_at"),
                               QStringLiteral("done_flag"), QStringLiteral("ignore_flag"),
                               QStringLiteral("due_source")});
        }
        ensureCabinetRoot(connection, clock);
        if (hasAttachments) {
            connection.execute(
                QStringLiteral("UPDATE attachments SET folder_id = 'cabinet-root' "
                               "WHERE task_id IS NULL AND module_item_id IS NULL AND folder_id IS NULL"));
        }
    }
}

}  // namespace

void migrateAppDatabase(SqlConnection &connection, const Clock &clock)
{
    // A current file opens without taking the write lock; the version is read again
    // inside the transaction, which is what the step relies on.
    if (connection.userVersion() == kAppSchemaVersion)
        return;
    connection.transaction([&] {
        const int stored = connection.userVersion();
        if (stored == kAppSchemaVersion)
            return;
        if (stored == 0)
            createSchema(connection, clock);
        else
            upgradeSchema(connection, stored, clock);
        connection.setUserVersion(kAppSchemaVersion);
    });
}

void ensureCabinetRoot(SqlConnection &connection, const Clock &clock)
{
    const qint64 now = clock.nowMillis();
    connection.execute(QStringLiteral("INSERT OR IGNORE INTO folders (id, parent_id, name, sort_order, red_flag, "
                                      "created_at, updated_at) VALUES ('cabinet-root', NULL, '文件柜', 0, 0, ?, ?)"),
                       {now, now});
}
