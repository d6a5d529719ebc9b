#pragma once

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "support/qt_printers.h"
#include "support/stream_recorder.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

// Runs the event loop until the latest value of the stream satisfies matches, and gives it.
// A watch may deliver a state more than once, so tests wait for a state, not for a count.
template<class T, class Matches>
const T &waitForLatest(StreamRecorder<T> &recorder, Matches matches)
{
    if (!spinUntil([&] { return !recorder.values().empty() && matches(recorder.last()); }))
        throw std::runtime_error("the stream never reached the awaited state");
    return recorder.last();
}

// A TaskDao over a fresh database file (records and settings documents), with a clock that stands at 2024-05-15 10:00.
class TaskDaoRecordsFixture : public ::testing::Test
{
protected:
    using Tombstone = std::pair<QString, qint64>;

    TempHome home;
    FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("dao.sqlite3"))), clock};
    TaskDao &dao = db.taskDao();

    QDateTime now() const { return clock.now(); }

    qint64 addTask(const QDateTime &updatedAt)
    {
        TasksCompanion task = TasksCompanion::insert(QStringLiteral("任务"), TaskSource::oral, now(), now().addDays(1),
                                                     TaskStatus::progress, TaskPriority::mid);
        task.updatedAt = updatedAt;
        return waitFor(db.run([task](SqlConnection &c) { return insertRow(c, task); }));
    }

    qint64 addLog(qint64 taskId)
    {
        return waitFor(db.run([taskId](SqlConnection &c) {
            return insertRow(c, TaskLogsCompanion::insert(taskId, LogType::did, QStringLiteral("log")));
        }));
    }

    qint64 addModuleItem(WorkModule module, const QDateTime &updatedAt, const QDateTime &date = {})
    {
        ModuleItemsCompanion item = ModuleItemsCompanion::insert(module, QStringLiteral("记录"),
                                                                 date.isValid() ? date : now(), TaskStatus::progress);
        item.updatedAt = updatedAt;
        return waitFor(dao.insertModuleItem(item));
    }

    // An attachment with a local file path (not created on disk unless asked).
    qint64 addAttachment(AttachmentsCompanion row) { return waitFor(dao.insertAttachment(row)); }

    Attachment attachment(qint64 id) { return waitFor(dao.getAttachment(id)).value(); }

    qint64 rowCount(const QString &table)
    {
        return waitFor(db.run([table](SqlConnection &c) {
            return c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM ") + quoteIdentifier(table))
                ->integer(QStringLiteral("n"));
        }));
    }

    // Every pending tombstone as (kind, remote id), sorted.
    std::vector<Tombstone> tombstones()
    {
        std::vector<Tombstone> pairs;
        for (const DeletedRecord &record : waitFor(dao.pendingDeletes()))
            pairs.emplace_back(record.kind(), record.remoteId());
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }

    std::optional<QString> setting(const QString &key)
    {
        return waitFor(db.run([key](SqlConnection &c) -> std::optional<QString> {
            if (const auto row = selectRow<AppSettingsTable>(c, QStringLiteral("WHERE key = ?"), {key}))
                return row->value();
            return std::nullopt;
        }));
    }

    void putSetting(const QString &key, const QString &value)
    {
        waitFor(db.run([key, value](SqlConnection &c) { upsertRow(c, AppSettingsCompanion::insert(key, value)); }));
    }
};
