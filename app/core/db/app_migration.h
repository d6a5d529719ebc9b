#pragma once

class Clock;
class SqlConnection;

// The schema version that this program writes.
inline constexpr int kAppSchemaVersion = 10;

// Brings a freshly opened file to the current schema (version 10, kept in SQLite's
// user_version): creates the eight tables in a new file (version 0), upgrades an older
// one step by step, and sets the version. The whole step and the version write run in one
// transaction, so a failure leaves the file as it was; every step passes over what is
// already there, so a file left half-upgraded by an interrupted run is finished.
// A version above the current one is only set back to it.
void migrateAppDatabase(SqlConnection &connection, const Clock &clock);

// Inserts the cabinet's root folder "cabinet-root" when it is missing (raw SQL: wakes no
// watcher). Its times are the clock's epoch milliseconds.
void ensureCabinetRoot(SqlConnection &connection, const Clock &clock);
