#pragma once

#include "core/db/app_database.h"
#include "core/db/tasks_table.h"
#include "core/db/settings_row.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A fresh database file per test with a fixed clock, and direct reads and writes of the rows
// that the stored documents touch.
class DocumentDatabaseTest : public ::testing::Test
{
protected:
    TempHome home;
    FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    std::unique_ptr<AppDatabase> db = std::make_unique<AppDatabase>(
        std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("documents.sqlite3"))), clock);

    // Inserts a task (2024-05-14 08:00 stamps) with the given columns on top of the required ones.
    qint64 insertTask(TasksCompanion columns = {})
    {
        const QDateTime created(QDate(2024, 5, 14), QTime(8, 0));
        TasksCompanion row = columns;
        row.name = QStringLiteral("汛期检查");
        row.source = TaskSource::document;
        row.assignDate = created;
        row.deadline = created.addDays(7);
        row.status = TaskStatus::progress;
        row.priority = TaskPriority::mid;
        row.createdAt = created;
        row.updatedAt = created;
        return waitFor(db->run([row](SqlConnection &c) { return insertRow(c, row); }));
    }

    Task readTask(qint64 id)
    {
        return waitFor(db->run(
            [id](SqlConnection &c) { return *selectRow<TasksTable>(c, QStringLiteral("WHERE id = ?"), {id}); }));
    }

    std::optional<QString> setting(const char *key)
    {
        const QString k = QString::fromLatin1(key);
        return waitFor(db->run([k](SqlConnection &c) { return readSettingValue(c, k); }));
    }

    // Writes the row as another writer (the sync engine's pull, a backup) would.
    void writeSetting(const char *key, const QString &value)
    {
        const QString k = QString::fromLatin1(key);
        waitFor(db->run([k, value](SqlConnection &c) { writeSettingValue(c, k, value); }));
    }
};
