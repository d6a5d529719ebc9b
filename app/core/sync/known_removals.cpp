#include "core/sync/known_removals.h"

#include "core/db/settings_row.h"
#include "core/db/sql_connection.h"

#include <algorithm>

namespace KnownRemovals {

void noteIn(SqlConnection &connection, const QList<DeletedLogEntry> &entries)
{
    if (entries.isEmpty())
        return;
    const QString key = QString::fromLatin1(kRowKey);
    const std::optional<QString> stored = readSettingValue(connection, key);
    const QString merged = mergeDeletedLogs(stored, entries);
    if (merged != stored)
        writeSettingValue(connection, key, merged);
}

void clearIn(SqlConnection &connection)
{
    connection.execute(QStringLiteral("DELETE FROM app_settings WHERE key = ?"), {QString::fromLatin1(kRowKey)});
}

QHash<QPair<QString, qint64>, qint64> timesIn(SqlConnection &connection)
{
    QHash<QPair<QString, qint64>, qint64> times;
    const std::optional<QString> stored = readSettingValue(connection, QString::fromLatin1(kRowKey));
    if (!stored)
        return times;
    for (const DeletedLogEntry &entry : decodeDeletedLog(*stored)) {
        qint64 &at = times[{entry.kind, entry.id}];
        at = std::max(at, entry.at);
    }
    return times;
}

}  // namespace KnownRemovals
