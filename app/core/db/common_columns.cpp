#include "core/db/common_columns.h"

QString currentTimeSql()
{
    // Parenthesised: SQLite takes an expression as a column default only in parentheses.
    return QStringLiteral("(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))");
}

ColumnDef autoIdColumn()
{
    return ColumnDef::integer(QStringLiteral("id")).asKey(true);
}

ColumnDef currentTimeColumn(const QString &name)
{
    return ColumnDef::integer(name).withDefault(currentTimeSql());
}

ColumnDef flagColumn(const QString &name)
{
    return ColumnDef::integer(name)
        .withDefault(QStringLiteral("0"))
        .withCheck(quoteIdentifier(name) + QStringLiteral(" IN (0, 1)"));
}

QString textLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
