#pragma once

#include <QString>

// Reading every live task of a database file, median milliseconds of a few rounds.
struct TaskReadTimes
{
    int rows = 0;
    // sqlite3_step over the rows, each column fetched in its stored type.
    double rawMs = 0;
    // The application's read (TaskDao::getActiveTasks, the same rows as Task values), from
    // the call on the UI thread to its result there.
    double appMs = 0;
};

TaskReadTimes timeTaskReads(const QString &databaseFile);
