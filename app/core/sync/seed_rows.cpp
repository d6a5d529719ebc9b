/*
 * Removes seeded rows from the database as long as the tables hold nothing but them. A marker in
 * the app settings lists the seeded ids as JSON; it is parsed into sets, which are compared with
 * the ids now in the tables. If nothing else is there, the listed rows and the marker are deleted
 * in one transaction. A marker that cannot be parsed, or a table with other rows, clears the
 * marker alone, so later calls stop at once.
 */
#include "core/sync/seed_rows.h"

#include "core/db/app_settings_table.h"
#include "core/db/attachments_table.h"
#include "core/db/module_items_table.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"
#include "core/db/settings_row.h"
#include "core/models/json_fields.h"
#include "core/platform/json_text.h"

#include <QList>

namespace {

// Bound parameters per statement stay well below SQLite's limit.
constexpr qsizetype kIdsPerStatement = 500;

// A missing key or a value that is no array gives an empty set, and the table it stands for then
// passes the check only when it has no rows. Elements that give no integer are skipped.
QSet<qint64> idsOf(const OrderedJson &object, const char *key)
{
    QSet<qint64> ids;
    const OrderedJson *array = JsonText::member(object, key);
    if (array == nullptr || !array->is_array())
        return ids;
    for (const OrderedJson &element : *array) {
        if (const auto id = JsonFields::truncatedInteger(element))
            ids.insert(*id);
    }
    return ids;
}

QSet<qint64> columnOf(SqlConnection &c, const TableSchema &table, const QString &column)
{
    QSet<qint64> ids;
    for (const SqlRow &row :
         c.select(QStringLiteral("SELECT %1 AS v FROM %2").arg(quoteIdentifier(column), quoteIdentifier(table.name))))
        ids.insert(row.integer(QStringLiteral("v")));
    return ids;
}

// Deletes the rows whose column holds one of the ids, a slice of ids per statement.
void removeWhereIn(SqlConnection &c, const TableSchema &table, const QString &column, const QSet<qint64> &ids)
{
    const QList<qint64> all(ids.cbegin(), ids.cend());
    // 1200 ids take three statements, of 500, 500 and 200; an empty set runs none.
    for (qsizetype from = 0; from < all.size(); from += kIdsPerStatement) {
        const QList<qint64> slice = all.mid(from, kIdsPerStatement);
        SqlParams params;
        QStringList marks;
        for (qint64 id : slice) {
            params.push_back(SqlValue(id));
            marks << QStringLiteral("?");
        }
        c.remove(table,
                 quoteIdentifier(column) + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                 params);
    }
}

void clearMarker(SqlConnection &c)
{
    c.remove(AppSettingsTable::schema(), QStringLiteral("key = ?"), {QString::fromLatin1(kSeedRowsKey)});
}

}  // namespace

SeedMarkerFormatError::SeedMarkerFormatError() : std::runtime_error("seed marker 不是对象") {}

SeedRowIds SeedRowIds::fromJson(const QString &text)
{
    const std::optional<OrderedJson> object = JsonText::parse(text);
    if (!object || !object->is_object())
        throw SeedMarkerFormatError();
    return SeedRowIds{idsOf(*object, "tasks"), idsOf(*object, "logs"), idsOf(*object, "modules")};
}

QFuture<bool> purgeSeedRowsIfUntouched(AppDatabase &db)
{
    return db.run([](SqlConnection &c) {
        const std::optional<QString> marker = readSettingValue(c, QString::fromLatin1(kSeedRowsKey));
        // Without marker text there is nothing to compare, so no row is touched.
        if (!marker || marker->isEmpty())
            return false;
        SeedRowIds seed;
        try {
            seed = SeedRowIds::fromJson(*marker);
        } catch (const SeedMarkerFormatError &) {
            clearMarker(c);
            return false;
        }
        const QString id = QStringLiteral("id");
        // Each contains() asks whether the seed set holds every id of the table, not whether the
        // two are equal. With seeded tasks 1, 2 and 3, a table holding 1 and 3 still passes, while
        // one holding 1 and 4 does not. An empty table passes too, and a single attachment is
        // enough to fail.
        const bool untouched = seed.tasks.contains(columnOf(c, TasksTable::schema(), id))
                               && seed.logs.contains(columnOf(c, TaskLogsTable::schema(), id))
                               && seed.modules.contains(columnOf(c, ModuleItemsTable::schema(), id))
                               && columnOf(c, AttachmentsTable::schema(), id).isEmpty();
        if (!untouched) {
            clearMarker(c);
            return false;
        }
        // The marker goes in the same transaction as the rows, so it cannot be lost while they
        // stay.
        c.transaction([&] {
            if (!seed.tasks.isEmpty()) {
                removeWhereIn(c, TasksTable::schema(), id, seed.tasks);
                removeWhereIn(c, TaskLogsTable::schema(), id, seed.logs);
                removeWhereIn(c, AttachmentsTable::schema(), QStringLiteral("task_id"), seed.tasks);
            }
            if (!seed.modules.isEmpty())
                removeWhereIn(c, ModuleItemsTable::schema(), id, seed.modules);
            clearMarker(c);
        });
        // True tells that the purge ran, even if the listed rows were already gone.
        return true;
    });
}
