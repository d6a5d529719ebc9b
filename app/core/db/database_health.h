#pragma once

class SqlConnection;

// What keeps the database file from being used, told apart by what the clerk can do about it.
enum class DatabaseFault {
    // Nothing known: the file may not be a database at all, or the error is another one.
    unknown,
    // Pages of the file are damaged.
    damaged,
    // The file or its folder cannot be written.
    readOnly,
    // The disk has no room for the write.
    diskFull,
    // Another connection holds the file.
    busy,
    // A folder stands where the file should be (SQLite tells only that it cannot open it).
    folder,
};

// The fault behind a failed statement's SQLite result code (primary or extended).
DatabaseFault databaseFaultOf(int sqliteCode);

// Reads every page of the file (PRAGMA quick_check) and makes one write that is rolled back,
// so that a damaged file, or one that cannot be written, is found before any work runs on
// it; the file is left as it was. Throws SqlError: with SQLITE_CORRUPT when the check finds
// damage, otherwise with the error of the failed statement.
void checkDatabaseUsable(SqlConnection &connection);
