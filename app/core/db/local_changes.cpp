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

// The trigger of one table and kind of write, firing only for this device's own writes.
QString trigger(const QString &table, const QString &event, const QString &condition, const QString &body)
{
    return QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS local_change_%1_%2 AFTER %3 ON main.%1 WHEN local_write()%4 "
                          "BEGIN %5 END")
        .arg(table, event.toLower(), event, condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition,
             body);
}

}  // namespace

namespace LocalChanges {

void install(SqlConnection &connection)
{
    // A table of its own, beside the versioned schema: older versions pass it by.
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS local_changes (name TEXT PRIMARY KEY NOT NULL, "
                                      "stamp TEXT NOT NULL)"));
    const QString tasksName = QStringLiteral("'tasks'");
    const QString attachmentsName = QStringLiteral("'attachments'");
    const QString settingsKey = QStringLiteral("%1.key LIKE 'sync\\_kv\\_%' ESCAPE '\\'");
    for (const QString &event : {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")}) {
        const QString row = event == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW");
        connection.execute(trigger(QStringLiteral("tasks"), event, {}, newStamp(tasksName)));
        connection.execute(trigger(QStringLiteral("attachments"), event, {}, newStamp(attachmentsName)));
        // A record that moves to another module changes both.
        QString modules = newStamp(QStringLiteral("'module_items:' || %1.module").arg(row));
        if (event == QLatin1String("UPDATE"))
            modules += newStamp(QStringLiteral("'module_items:' || OLD.module"));
        connection.execute(trigger(QStringLiteral("module_items"), event, {}, modules));
        connection.execute(trigger(QStringLiteral("app_settings"), event, settingsKey.arg(row),
                                   newStamp(QStringLiteral("%1.key").arg(row))));
    }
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
