#pragma once

#include "core/db/schema.h"
#include "core/db/sql_connection.h"
#include "support/temp_home.h"

#include <QDateTime>

#include <gtest/gtest.h>

// A fresh database file with the eight tables created from their descriptions.
class TablesTest : public ::testing::Test
{
protected:
    TempHome home;
    SqlConnection db{home.filePath(QStringLiteral("tables.sqlite3"))};

    void SetUp() override
    {
        for (const TableSchema *table : allTableSchemas())
            db.execute(table->createSql());
    }

    qint64 rowCount(const QString &table)
    {
        return db.selectOne(QStringLiteral("SELECT COUNT(*) AS c FROM ") + quoteIdentifier(table))
            ->integer(QStringLiteral("c"));
    }
};

// The whole seconds around a write, to check a column stamped with the database's "now".
struct SecondsWindow
{
    qint64 from = QDateTime::currentSecsSinceEpoch();
    bool contains(const QDateTime &time) const
    {
        const qint64 s = time.toSecsSinceEpoch();
        return time.time().msec() == 0 && s >= from && s <= QDateTime::currentSecsSinceEpoch();
    }
};
