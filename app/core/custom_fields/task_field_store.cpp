/*
 * Reads and updates the custom field values of all tasks, which share one settings row.
 */
#include "core/custom_fields/task_field_store.h"

#include "core/db/settings_row.h"

namespace {

TaskFieldsMap readFields(SqlConnection &c)
{
    return decodeTaskFieldsKv(readSettingValue(c, QString::fromLatin1(kTaskFieldsSettingKey)).value_or(QString()));
}

}  // namespace

QFuture<TaskFieldsMap> getTaskFieldsOnce(AppDatabase &db)
{
    return db.run([](SqlConnection &c) { return readFields(c); });
}

QFuture<TaskFieldValues> saveTaskCustomFields(AppDatabase &db, const QString &taskId, const TaskFieldValues &values)
{
    // The same cleaned values are stored and handed back, so a cache fed with them agrees with the
    // row.
    return db.run([taskId, cleaned = cleanedTaskFieldValues(values)](SqlConnection &c) {
        c.transaction([&] {
            // Read inside the transaction, because the write replaces the values of every task.
            TaskFieldsMap fields = readFields(c);
            if (cleaned.isEmpty())
                fields.remove(taskId);
            else
                fields.set(taskId, cleaned);
            writeSettingValue(c, QString::fromLatin1(kTaskFieldsSettingKey), encodeTaskFieldsKv(fields));
        });
        return cleaned;
    });
}
