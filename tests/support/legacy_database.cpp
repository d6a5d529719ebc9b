/*
 * Builds the empty tables of a chosen schema version from one list of columns, each tagged with
 * the version that introduced it. create() filters the list by version, groups what is left by
 * table, issues one CREATE TABLE per table and finally sets the user version. No migration steps
 * are replayed, and the order of the list decides the order of both tables and columns.
 */
#include "support/legacy_database.h"

#include "core/db/sql_connection.h"

#include <QStringList>

namespace {

struct LegacyColumn
{
    const char *table;
    // First version that has the column. There is no field for a last version, so a column stays
    // in every later one.
    int since;
    // The column's whole part of the CREATE TABLE statement: quoted name, type, constraints and
    // default.
    const char *definition;
};

// The current time in whole Unix seconds; the cast is needed because strftime gives text. A macro
// lets it join the neighbouring string literals, and SQLite takes an expression as a DEFAULT only
// inside parentheses.
#define NOW "(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))"

// Tables in the order of their creation; a table appears with its first column's version.
const LegacyColumn kColumns[] = {
    {"tasks", 1, "\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"},
    {"tasks", 1, "\"name\" TEXT NOT NULL"},
    {"tasks", 1, "\"category\" TEXT NOT NULL DEFAULT '任务'"},
    {"tasks", 1, "\"source\" TEXT NOT NULL"},
    {"tasks", 1, "\"assign_date\" INTEGER NOT NULL"},
    {"tasks", 1, "\"deadline\" INTEGER NOT NULL"},
    {"tasks", 1, "\"assigner\" TEXT NOT NULL DEFAULT ''"},
    {"tasks", 1, "\"partners\" TEXT NOT NULL DEFAULT '[]'"},
    {"tasks", 1, "\"stages\" TEXT NOT NULL DEFAULT '[]'"},
    {"tasks", 4, "\"checklist\" TEXT"},
    {"tasks", 1, "\"status\" TEXT NOT NULL"},
    {"tasks", 1, "\"priority\" TEXT NOT NULL"},
    {"tasks", 1, "\"remark\" TEXT NOT NULL DEFAULT ''"},
    {"tasks", 1, "\"work_summary\" TEXT NOT NULL DEFAULT ''"},
    {"tasks", 1, "\"progress\" INTEGER NOT NULL DEFAULT 0"},
    {"tasks", 1, "\"code\" TEXT NOT NULL DEFAULT ''"},
    {"tasks", 7, "\"department\" TEXT"},
    {"tasks", 8, "\"deleted_at\" INTEGER"},
    {"tasks", 1, "\"created_at\" INTEGER NOT NULL DEFAULT " NOW},
    {"tasks", 1, "\"updated_at\" INTEGER NOT NULL DEFAULT " NOW},
    {"tasks", 1, "\"completed_at\" INTEGER"},

    {"module_items", 1, "\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"},
    {"module_items", 1, "\"module\" TEXT NOT NULL"},
    {"module_items", 1, "\"title\" TEXT NOT NULL"},
    {"module_items", 1, "\"date\" INTEGER NOT NULL"},
    {"module_items", 1, "\"status\" TEXT NOT NULL"},
    {"module_items", 1, "\"detail\" TEXT NOT NULL DEFAULT '{}'"},
    {"module_items", 1, "\"created_at\" INTEGER NOT NULL DEFAULT " NOW},
    {"module_items", 1, "\"updated_at\" INTEGER NOT NULL DEFAULT " NOW},

    {"app_settings", 1, "\"key\" TEXT PRIMARY KEY NOT NULL"},
    {"app_settings", 1, "\"value\" TEXT NOT NULL"},

    {"task_logs", 2, "\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"},
    {"task_logs", 2, "\"task_id\" INTEGER NOT NULL"},
    {"task_logs", 2, "\"timestamp\" INTEGER NOT NULL DEFAULT " NOW},
    {"task_logs", 2, "\"type\" TEXT NOT NULL"},
    {"task_logs", 2, "\"content\" TEXT NOT NULL"},

    {"attachments", 2, "\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"},
    {"attachments", 2, "\"task_id\" INTEGER"},
    {"attachments", 2, "\"name\" TEXT NOT NULL"},
    {"attachments", 2, "\"path\" TEXT NOT NULL"},
    {"attachments", 2, "\"tags\" TEXT NOT NULL DEFAULT '[]'"},
    {"attachments", 2, "\"is_image\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_image\" IN (0, 1))"},
    {"attachments", 2, "\"created_at\" INTEGER NOT NULL DEFAULT " NOW},
    {"attachments", 5, "\"remote_url\" TEXT"},
    {"attachments", 5, "\"updated_at\" INTEGER NOT NULL DEFAULT " NOW},
    {"attachments", 6, "\"module_item_id\" INTEGER"},
    {"attachments", 9, "\"folder_id\" TEXT"},
    {"attachments", 9, "\"due_date\" INTEGER"},
    {"attachments", 9, "\"star_flag\" INTEGER NOT NULL DEFAULT 0 CHECK (\"star_flag\" IN (0, 1))"},
    {"attachments", 9, "\"red_flag\" INTEGER NOT NULL DEFAULT 0 CHECK (\"red_flag\" IN (0, 1))"},
    {"attachments", 9, "\"opens\" INTEGER NOT NULL DEFAULT 0"},
    {"attachments", 9, "\"last_open_at\" INTEGER"},
    {"attachments", 9, "\"done_flag\" INTEGER NOT NULL DEFAULT 0 CHECK (\"done_flag\" IN (0, 1))"},
    {"attachments", 9, "\"ignore_flag\" INTEGER NOT NULL DEFAULT 0 CHECK (\"ignore_flag\" IN (0, 1))"},
    {"attachments", 9, "\"due_source\" TEXT NOT NULL DEFAULT 'manual'"},

    {"cabinet_tags", 2, "\"name\" TEXT PRIMARY KEY NOT NULL"},
    {"cabinet_tags", 2, "\"created_at\" INTEGER NOT NULL DEFAULT " NOW},

    {"deleted_records", 3, "\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"},
    {"deleted_records", 3, "\"kind\" TEXT NOT NULL"},
    {"deleted_records", 3, "\"remote_id\" INTEGER NOT NULL"},
    {"deleted_records", 3, "\"deleted_at\" INTEGER NOT NULL DEFAULT " NOW},

    {"folders", 9, "\"id\" TEXT PRIMARY KEY NOT NULL"},
    {"folders", 9, "\"parent_id\" TEXT"},
    {"folders", 9, "\"name\" TEXT NOT NULL"},
    {"folders", 9, "\"sort_order\" INTEGER NOT NULL DEFAULT 0"},
    {"folders", 9, "\"red_flag\" INTEGER NOT NULL DEFAULT 0 CHECK (\"red_flag\" IN (0, 1))"},
    {"folders", 9, "\"created_at\" INTEGER NOT NULL"},
    {"folders", 9, "\"updated_at\" INTEGER NOT NULL"},
};

#undef NOW

}  // namespace

namespace LegacyDatabase {

// The database must not have these tables yet, since the statements carry no IF NOT EXISTS.
// Version 1 gives tasks, module_items and app_settings; a version above 9 gives the tables of 9
// under the higher number.
void create(SqlConnection &connection, int version)
{
    // Holds the order of first appearance, which the hash beside it does not keep.
    QStringList tables;
    QHash<QString, QStringList> definitions;
    for (const LegacyColumn &column : kColumns) {
        // At version 4, tasks gets checklist (since 4) but not department (7) or deleted_at (8). A
        // later column takes its place in the list, so checklist stands between stages and status,
        // not at the end as ALTER TABLE would put it.
        if (column.since > version)
            continue;
        const QString table = QString::fromUtf8(column.table);
        if (!tables.contains(table))
            tables << table;
        // The first column of a table creates its empty list here; later ones are appended in list
        // order.
        definitions[table] << QString::fromUtf8(column.definition);
    }
    for (const QString &table : std::as_const(tables)) {
        connection.execute(
            QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, definitions.value(table).join(QStringLiteral(", "))));
    }
    // Set after the loop, when the tables of that version have been created.
    connection.setUserVersion(version);
}

}  // namespace LegacyDatabase
