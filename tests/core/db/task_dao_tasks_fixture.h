/*
 * Gives the DAO tests a database on a temporary file, a clock they can move, and helpers that wait
 * for the DAO's futures. A test stores rows with add(), calls the DAO, and reads the outcome back
 * with task(), exists() or rows(). The sample row carries kEarlier while the clock stands at kNow,
 * so a row stamped kNow shows that the call under test wrote it.
 */
#pragma once

#include "core/db/task_dao.h"
#include "support/qt_printers.h"
#include "support/settle.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

// Wednesday.
inline const QDateTime kNow(QDate(2024, 5, 15), QTime(10, 0));
inline const QDateTime kEarlier(QDate(2024, 5, 1), QTime(8, 0));

inline QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// A database on a temporary file whose clock stands at kNow, and its TaskDao.
class TaskDaoTasksTest : public ::testing::Test
{
protected:
    // A task due in two days, created and last changed at kEarlier.
    static TasksCompanion sample(const QString &name = QStringLiteral("报送材料"),
                                 const QDateTime &deadline = kNow.addDays(2))
    {
        TasksCompanion task = TasksCompanion::insert(name, TaskSource::document, kEarlier, deadline,
                                                     TaskStatus::progress, TaskPriority::mid);
        task.createdAt = kEarlier;
        task.updatedAt = kEarlier;
        return task;
    }

    qint64 add(const TasksCompanion &task) { return waitFor(dao.insertTask(task)); }
    // The sample task with a change.
    qint64 add(const std::function<void(TasksCompanion &)> &change)
    {
        TasksCompanion task = sample();
        change(task);
        return add(task);
    }

    Task task(qint64 id)
    {
        // A missing id throws, which fails the test at once instead of reading an empty optional.
        const std::optional<Task> found = waitFor(dao.getById(id));
        if (!found)
            throw std::runtime_error("no task with that id");
        return *found;
    }
    bool exists(qint64 id) { return waitFor(dao.getById(id)).has_value(); }

    template<class Table>
    std::vector<typename Table::Row> rows(const QString &clauses = QStringLiteral("ORDER BY id"))
    {
        return waitFor(db.run([clauses](SqlConnection &c) { return selectRows<Table>(c, clauses); }));
    }

    // Members are built in this order and destroyed in reverse: db needs the path from home and
    // the clock, and dao refers into db.
    TempHome home;
    FixedClock clock{kNow};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("dao.sqlite3"))), clock};
    TaskDao &dao = db.taskDao();
};
