#include "core/db/sql_error.h"
#include "tables_fixture.h"

#include <map>

namespace {

// Default of the time columns: strftime gives the epoch seconds as text, and the cast makes them
// an integer. It is compared with the stored default as text, so even a change of spacing fails
// the test.
const char *const kSqlNow = "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)";

// One row of PRAGMA table_info: name, declared type, NOT NULL, default text (nullptr when
// none), primary key.
struct ColumnInfo
{
    const char *name;
    const char *type;
    bool notNull;
    // SQL source, not a value: "''" means a default of the empty string, while nullptr means that
    // the column has no default.
    const char *defaultSql;
    bool key;
};

// Expected columns by table name. The map sorts its tables by name, so their creation order is
// checked elsewhere, but the order inside each vector counts. A static local builds the map once,
// which keeps the returned reference valid.
const std::map<QString, std::vector<ColumnInfo>> &expectedTables()
{
    static const std::map<QString, std::vector<ColumnInfo>> tables{
        {QStringLiteral("tasks"),
         {{"id", "INTEGER", true, nullptr, true},
          {"name", "TEXT", true, nullptr, false},
          {"category", "TEXT", true, "'任务'", false},
          {"source", "TEXT", true, nullptr, false},
          {"assign_date", "INTEGER", true, nullptr, false},
          {"deadline", "INTEGER", true, nullptr, false},
          {"assigner", "TEXT", true, "''", false},
          {"partners", "TEXT", true, "'[]'", false},
          {"stages", "TEXT", true, "'[]'", false},
          {"checklist", "TEXT", false, nullptr, false},
          {"status", "TEXT", true, nullptr, false},
          {"priority", "TEXT", true, nullptr, false},
          {"remark", "TEXT", true, "''", false},
          {"work_summary", "TEXT", true, "''", false},
          {"progress", "INTEGER", true, "0", false},
          {"code", "TEXT", true, "''", false},
          {"department", "TEXT", false, nullptr, false},
          {"deleted_at", "INTEGER", false, nullptr, false},
          {"created_at", "INTEGER", true, kSqlNow, false},
          {"updated_at", "INTEGER", true, kSqlNow, false},
          {"completed_at", "INTEGER", false, nullptr, false},
          {"repeat_rule", "TEXT", false, nullptr, false},
          {"repeat_count", "INTEGER", false, nullptr, false}}},
        {QStringLiteral("task_logs"),
         {{"id", "INTEGER", true, nullptr, true},
          {"task_id", "INTEGER", true, nullptr, false},
          {"timestamp", "INTEGER", true, kSqlNow, false},
          {"type", "TEXT", true, nullptr, false},
          {"content", "TEXT", true, nullptr, false}}},
        {QStringLiteral("attachments"),
         {{"id", "INTEGER", true, nullptr, true},
          {"task_id", "INTEGER", false, nullptr, false},
          {"name", "TEXT", true, nullptr, false},
          {"path", "TEXT", true, nullptr, false},
          {"tags", "TEXT", true, "'[]'", false},
          {"is_image", "INTEGER", true, "0", false},
          {"created_at", "INTEGER", true, kSqlNow, false},
          {"remote_url", "TEXT", false, nullptr, false},
          {"updated_at", "INTEGER", true, kSqlNow, false},
          {"module_item_id", "INTEGER", false, nullptr, false},
          {"folder_id", "TEXT", false, nullptr, false},
          {"due_date", "INTEGER", false, nullptr, false},
          {"star_flag", "INTEGER", true, "0", false},
          {"red_flag", "INTEGER", true, "0", false},
          {"opens", "INTEGER", true, "0", false},
          {"last_open_at", "INTEGER", false, nullptr, false},
          {"done_flag", "INTEGER", true, "0", false},
          {"ignore_flag", "INTEGER", true, "0", false},
          {"due_source", "TEXT", true, "'manual'", false}}},
        {QStringLiteral("cabinet_tags"),
         {{"name", "TEXT", true, nullptr, true}, {"created_at", "INTEGER", true, kSqlNow, false}}},
        {QStringLiteral("module_items"),
         {{"id", "INTEGER", true, nullptr, true},
          {"module", "TEXT", true, nullptr, false},
          {"title", "TEXT", true, nullptr, false},
          {"date", "INTEGER", true, nullptr, false},
          {"status", "TEXT", true, nullptr, false},
          {"detail", "TEXT", true, "'{}'", false},
          {"created_at", "INTEGER", true, kSqlNow, false},
          {"updated_at", "INTEGER", true, kSqlNow, false}}},
        {QStringLiteral("deleted_records"),
         {{"id", "INTEGER", true, nullptr, true},
          {"kind", "TEXT", true, nullptr, false},
          {"remote_id", "INTEGER", true, nullptr, false},
          {"deleted_at", "INTEGER", true, kSqlNow, false}}},
        {QStringLiteral("app_settings"),
         {{"key", "TEXT", true, nullptr, true}, {"value", "TEXT", true, nullptr, false}}},
        {QStringLiteral("folders"),
         {{"id", "TEXT", true, nullptr, true},
          {"parent_id", "TEXT", false, nullptr, false},
          {"name", "TEXT", true, nullptr, false},
          {"sort_order", "INTEGER", true, "0", false},
          {"red_flag", "INTEGER", true, "0", false},
          {"created_at", "INTEGER", true, nullptr, false},
          {"updated_at", "INTEGER", true, nullptr, false}}},
    };
    return tables;
}

// Puts one column on one line, such as "id INTEGER notnull=1 default=none pk=1". The '%s' inside a
// time default survives the later arg calls, because a place marker needs a digit after the
// percent sign.
QString describe(const QString &name, const QString &type, bool notNull, const std::optional<QString> &defaultSql,
                 bool key)
{
    return QStringLiteral("%1 %2 notnull=%3 default=%4 pk=%5")
        .arg(name, type)
        .arg(notNull)
        .arg(defaultSql.value_or(QStringLiteral("none")))
        .arg(key);
}

using SchemaTest = TablesTest;

}  // namespace

// Needs no database, as it reads the schema list itself. The lists are compared element by
// element, so a table moved to another place fails as surely as a missing one.
TEST(AllTableSchemas, ListsTheEightTablesInCreationOrder)
{
    QStringList names;
    for (const TableSchema *table : allTableSchemas())
        names << table->name;
    EXPECT_EQ(names, QStringList({"tasks", "task_logs", "attachments", "cabinet_tags", "module_items",
                                  "deleted_records", "app_settings", "folders"}));
}

TEST_F(SchemaTest, EachCreatedTableHasExactlyItsColumnsInOrder)
{
    for (const auto &[table, expected] : expectedTables()) {
        SCOPED_TRACE(table.toStdString());
        QStringList actual;
        for (const SqlRow &row : db.select(QStringLiteral("SELECT * FROM pragma_table_info(?) ORDER BY cid"), {table}))
            actual << describe(row.text(QStringLiteral("name")), row.text(QStringLiteral("type")),
                               row.integer(QStringLiteral("notnull")) != 0, row.optText(QStringLiteral("dflt_value")),
                               row.integer(QStringLiteral("pk")) != 0);
        QStringList wanted;
        // Builds the same lines from the expected side; a nullptr default becomes nullopt here,
        // just as a NULL dflt_value does for the actual side.
        for (const ColumnInfo &c : expected)
            wanted << describe(QString::fromUtf8(c.name), QString::fromUtf8(c.type), c.notNull,
                               c.defaultSql ? std::optional(QString::fromUtf8(c.defaultSql)) : std::nullopt, c.key);
        // Joined into one text per table, so that a failure prints the columns line by line and a
        // missing, extra or moved column is easy to spot.
        EXPECT_EQ(actual.join(QLatin1Char('\n')).toStdString(), wanted.join(QLatin1Char('\n')).toStdString());
    }
}

// Looks for the words in the CREATE statement that SQLite keeps, since table_info reports neither
// AUTOINCREMENT nor UNIQUE nor foreign keys.
TEST_F(SchemaTest, IntegerKeysAutoincrementAndNothingElseIsConstrained)
{
    // The tables with an INTEGER id. The other three, cabinet_tags, app_settings and folders, have
    // TEXT keys, for which SQLite doesn't allow AUTOINCREMENT.
    const QStringList autoIncrement{"tasks", "task_logs", "attachments", "module_items", "deleted_records"};
    for (const TableSchema *table : allTableSchemas()) {
        SCOPED_TRACE(table->name.toStdString());
        const QString sql = db.selectOne(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table->name})
                                ->text(QStringLiteral("sql"));
        // Compared both ways: a listed table must have the word and an unlisted one must not.
        EXPECT_EQ(sql.contains(QStringLiteral("AUTOINCREMENT")), autoIncrement.contains(table->name));
        EXPECT_FALSE(sql.contains(QStringLiteral("UNIQUE")));
        EXPECT_FALSE(sql.contains(QStringLiteral("REFERENCES")));
    }
    // Names starting with sqlite_ are left out because SQLite makes such objects itself, for
    // example the automatic index behind a TEXT primary key.
    EXPECT_TRUE(db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('index', 'view', 'trigger') "
                                         "AND name NOT LIKE 'sqlite_%'"))
                    .empty());
}

TEST_F(SchemaTest, BooleanColumnsRefuseEverythingButZeroAndOne)
{
    struct Flag
    {
        const char *table;
        const char *column;
        // Has a single placeholder, for the flag; the columns that are NOT NULL without a default
        // get fixed values, so that a refusal comes from the flag.
        const char *insertSql;
    };
    // Two inserts per flag succeed and their rows stay, so the folders statement draws a random id
    // each time; a fixed one would fail on the second insert for its key, not its flag.
    const Flag flags[] = {
        {"attachments", "is_image", "INSERT INTO attachments (name, path, is_image) VALUES ('a', '', ?)"},
        {"attachments", "star_flag", "INSERT INTO attachments (name, path, star_flag) VALUES ('a', '', ?)"},
        {"attachments", "red_flag", "INSERT INTO attachments (name, path, red_flag) VALUES ('a', '', ?)"},
        {"attachments", "done_flag", "INSERT INTO attachments (name, path, done_flag) VALUES ('a', '', ?)"},
        {"attachments", "ignore_flag", "INSERT INTO attachments (name, path, ignore_flag) VALUES ('a', '', ?)"},
        {"folders", "red_flag",
         "INSERT INTO folders (id, name, created_at, updated_at, red_flag) VALUES (hex(randomblob(8)), 'f', 0, 0, ?)"},
    };
    for (const Flag &flag : flags) {
        SCOPED_TRACE(std::string(flag.table) + "." + flag.column);
        const QString insert = QString::fromUtf8(flag.insertSql);
        // Tries a value on each side of the allowed pair, so a check for "not negative" or "at
        // most one" alone would not pass.
        EXPECT_THROW(db.execute(insert, {qint64(2)}), SqlError);
        EXPECT_THROW(db.execute(insert, {qint64(-1)}), SqlError);
        EXPECT_NO_THROW(db.execute(insert, {qint64(0)}));
        EXPECT_NO_THROW(db.execute(insert, {qint64(1)}));
    }
}
