#pragma once

class SqlConnection;

// Database files as older versions of the program left them, written by hand from the
// version in which each table and column appeared; for upgrade tests and benchmarks.
namespace LegacyDatabase {

// Creates the tables that a file of this schema version (1 to 9) had, each with the
// columns it had then, and stores the version in user_version. Version 9 gets no cabinet
// root row: tests add what a case needs.
void create(SqlConnection &connection, int version);

}  // namespace LegacyDatabase
