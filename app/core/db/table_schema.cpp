#include "core/db/table_schema.h"

#include "core/db/sql_error.h"

namespace {

QString typeSql(ColumnDef::Type type)
{
    switch (type) {
    case ColumnDef::Type::Integer:
        return QStringLiteral("INTEGER");
    case ColumnDef::Type::Text:
        return QStringLiteral("TEXT");
    case ColumnDef::Type::Real:
        return QStringLiteral("REAL");
    case ColumnDef::Type::Blob:
        return QStringLiteral("BLOB");
    }
    return {};
}

}  // namespace

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString ColumnDef::definitionSql() const
{
    QString sql = quoteIdentifier(name) + QLatin1Char(' ') + typeSql(type);
    if (primaryKey) {
        sql += QStringLiteral(" PRIMARY KEY");
        if (autoIncrement)
            sql += QStringLiteral(" AUTOINCREMENT");
    }
    if (!nullable)
        sql += QStringLiteral(" NOT NULL");
    if (!defaultSql.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + defaultSql;
    if (!checkSql.isEmpty())
        sql += QStringLiteral(" CHECK (") + checkSql + QLatin1Char(')');
    return sql;
}

const ColumnDef *TableSchema::column(const QString &columnName) const
{
    for (const ColumnDef &c : columns) {
        if (c.name == columnName)
            return &c;
    }
    return nullptr;
}

QStringList TableSchema::columnNames() const
{
    QStringList names;
    for (const ColumnDef &c : columns)
        names << c.name;
    return names;
}

QStringList TableSchema::primaryKey() const
{
    if (!compositeKey.isEmpty())
        return compositeKey;
    QStringList key;
    for (const ColumnDef &c : columns) {
        if (c.primaryKey)
            key << c.name;
    }
    return key;
}

QString TableSchema::createSql() const
{
    QStringList parts;
    for (const ColumnDef &c : columns)
        parts << c.definitionSql();
    if (!compositeKey.isEmpty()) {
        QStringList quoted;
        for (const QString &k : compositeKey)
            quoted << quoteIdentifier(k);
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(quoted.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(quoteIdentifier(name), parts.join(QStringLiteral(", ")));
}

QString TableSchema::addColumnSql(const QString &columnName) const
{
    const ColumnDef *c = column(columnName);
    if (!c)
        throw SqlError(QStringLiteral("Table %1 has no column %2").arg(name, columnName));
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdentifier(name), c->definitionSql());
}
