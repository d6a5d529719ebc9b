#include "core/db/local_changes.h"

#include "core/db/sql_connection.h"

namespace {

// The statement that gives the data set named by the SQL expression a new stamp.
QString newStamp(const QString &nameExpression)
{
    return QStringLiteral("INSERT INTO local_changes (name, stamp) VALUES (%1, lower(hex(randomblob(8)))) "
                          "ON CONFLICT (name) DO UPDATE SET stamp = excluded.stamp;")
        .arg(nameExpression);
}

// The trigger that stamps the data set named by the SQL expression at the first write of this
// device's own to it in a transaction (local_change_due, sql_connection.h): each later row of
// the transaction costs the trigger's test alone. The condition (which rows count) is tested
// first, so that rows that do not count leave the data set due.
void installTrigger(SqlConnection &connection, const QString &name, const QString &table, const QString &event,
                    const QString &condition, const QString &nameExpression)
{
    connection.execute(
        QStringLiteral(
            "CREATE TEMP TRIGGER IF NOT EXISTS local_change_%1 AFTER %2 ON main.%3 WHEN %4local_change_due(%5) "
            "BEGIN %6 END")
            .arg(name, event, table, condition.isEmpty() ? QString() : condition + QStringLiteral(" AND "),
                 nameExpression, newStamp(nameExpression)));
}

}  // namespace

namespace LocalChanges {

void install(SqlConnection &connection)
{
    // A table of its own, beside the versioned schema: older versions pass it by.
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS local_changes (name TEXT PRIMARY KEY NOT NULL, "
                                      "stamp TEXT NOT NULL)"));
    const QString settingsKey = QStringLiteral("%1.key LIKE 'sync\\_kv\\_%' ESCAPE '\\'");
    for (const QString &event : {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")}) {
        const QString row = event == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW");
        const QString suffix = event.toLower();
        installTrigger(connection, QStringLiteral("module_items_") + suffix, QStringLiteral("module_items"), event, {},
                       QStringLiteral("'module_items:' || %1.module").arg(row));
        installTrigger(connection, QStringLiteral("app_settings_") + suffix, QStringLiteral("app_settings"), event,
                       settingsKey.arg(row), QStringLiteral("%1.key").arg(row));
    }
    // Whole tables are stamped by the connection itself, without a trigger program per row.
    connection.stampOwnWritesTo(QStringLiteral("tasks"), tasks(), newStamp(QStringLiteral("'tasks'")));
    connection.stampOwnWritesTo(QStringLiteral("attachments"), attachments(),
                                newStamp(QStringLiteral("'attachments'")));
    // A record that moves to another module changes the one it leaves too.
    installTrigger(connection, QStringLiteral("module_items_update_old"), QStringLiteral("module_items"),
                   QStringLiteral("UPDATE"), QStringLiteral("OLD.module IS NOT NEW.module"),
                   QStringLiteral("'module_items:' || OLD.module"));
}

QHash<QString, QString> stamps(SqlConnection &connection)
{
    QHash<QString, QString> result;
    for (const SqlRow &row : connection.select(QStringLiteral("SELECT name, stamp FROM local_changes")))
        result.insert(row.text(QStringLiteral("name")), row.text(QStringLiteral("stamp")));
    return result;
}

QString tasks()
{
    return QStringLiteral("tasks");
}

QString attachments()
{
    return QStringLiteral("attachments");
}

QString moduleItems(const QString &moduleName)
{
    return QStringLiteral("module_items:") + moduleName;
}

QString settingsRow(const QString &rowKey)
{
    return rowKey;
}

}  // namespace LocalChanges
