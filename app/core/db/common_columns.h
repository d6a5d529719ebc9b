#pragma once

#include "core/db/table_schema.h"

// Column shapes that several tables share, so that every table declares them alike.

// SQL expression of the database's current time in whole Unix seconds.
QString currentTimeSql();

// "id" INTEGER PRIMARY KEY AUTOINCREMENT: ids of removed rows are never handed out again.
ColumnDef autoIdColumn();
// An INTEGER date-time column whose default is the database's current time.
ColumnDef currentTimeColumn(const QString &name);
// A boolean column: INTEGER NOT NULL DEFAULT 0 with a check that allows only 0 and 1.
ColumnDef flagColumn(const QString &name);
// SQL literal of a text, for defaults ('[]', '任务').
QString textLiteral(const QString &text);
