#pragma once

#include <QDateTime>

class Clock;
class SqlConnection;

// Maintenance work across tables; AppDatabase runs each as one job on its worker.

// In one transaction through the tasks description: overdue tasks whose deadline is today
// or later go back to in progress, then tasks neither done nor overdue whose deadline lies
// before today become overdue. "Today" is the local midnight of now; deadlines are whole
// seconds. Tasks in the recycle bin and every update time stay as they are.
void markOverdueTasks(SqlConnection &connection, const QDateTime &now);

// In one transaction: deletes every row of the eight tables (through their descriptions,
// so every watcher wakes) and puts the cabinet root back. After the commit, deletes the
// local files that the removed attachment rows named; when the transaction fails, every
// file stays.
void wipeLocalData(SqlConnection &connection, const Clock &clock);
