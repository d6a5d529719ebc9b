#pragma once

#include "core/db/sql_value.h"
#include "core/db/subscription.h"
#include "core/db/table_schema.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVarLengthArray>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

class Clock;

// The current row of a query being stepped through, read in place by column index (no copy
// of the row is made). Valid only inside the callback of SqlConnection::forEachRow that
// receives it. The typed reads follow SqlRow's rules and throw the same errors; an index past
// the last column throws SqlError too. A short text that earlier rows of the same query held
// in the same column (a category, a department, a status name) is handed out as the string
// made for them, so the rows that keep it share one copy.
class SqlResultRow
{
public:
    int size() const { return m_size; }
    QString columnName(int column) const;

    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    SqlValue value(int column) const;
    std::optional<qint64> optInteger(int column) const;
    std::optional<QString> optText(int column) const;

private:
    friend class SqlConnection;
    explicit SqlResultRow(sqlite3_stmt *statement);
    int typeOf(int column) const;
    [[noreturn]] void wrongType(int column, const char *expected) const;

    // The last few short texts of each column, by their UTF-8 bytes.
    class RepeatedTexts
    {
    public:
        QString textOf(int column, QByteArrayView utf8);

    private:
        struct Kept
        {
            QByteArray utf8;
            QString text;
        };
        struct Column
        {
            QVarLengthArray<Kept, 8> kept;
            qsizetype next = 0;
            int hits = 0;
            int misses = 0;
        };
        std::vector<Column> m_columns;
    };

    sqlite3_stmt *m_statement;
    int m_size;
    mutable RepeatedTexts m_repeated;
};

// One SQLite connection. Every statement binds its values as parameters; only names from
// table descriptions are ever put into SQL text. Not thread-safe: AppDatabase keeps it on
// its worker thread.
//
// Writes made through a table description (insert, upsert, update, remove) record the
// table as touched; AppDatabase wakes the watchers of touched tables once the outermost
// transaction has committed. Raw statements (execute) touch nothing. Every row written, by
// whatever statement, is noted by its row id, so that a watcher can read again only the rows
// that changed (see takeTableChanges).
class SqlConnection
{
public:
    // Opens (creating when missing) the database file; throws SqlError on failure.
    explicit SqlConnection(const QString &path);
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    QString path() const { return m_path; }

    // Raw SQL: runs the statement and wakes no watcher.
    void execute(const QString &sql, const SqlParams &params = {});
    std::vector<SqlRow> select(const QString &sql, const SqlParams &params = {});
    // The first row of a query, or nothing.
    std::optional<SqlRow> selectOne(const QString &sql, const SqlParams &params = {});
    // Hands each result row to onRow in turn, read in place; what onRow throws ends the
    // query and goes on. onRow must not run statements on this connection.
    void forEachRow(const QString &sql, const SqlParams &params,
                    const std::function<void(const SqlResultRow &)> &onRow);

    // KeepExisting leaves a row with the same primary key as it is (changes() is then 0), and
    // unlike Ignore still fails on any other constraint.
    enum class OnConflict { Abort, Ignore, Replace, KeepExisting };
    // Inserts the row's columns into the table; returns the new row id.
    qint64 insert(const TableSchema &table, const SqlRow &columns, OnConflict onConflict = OnConflict::Abort);
    // Inserts, or on a conflict over the table's primary key updates the columns in
    // `updateColumns` (all given columns but the key when empty) from the incoming row.
    void upsert(const TableSchema &table, const SqlRow &columns, const QStringList &updateColumns = {});
    // UPDATE table SET columns WHERE where; returns the number of changed rows.
    int update(const TableSchema &table, const SqlRow &columns, const QString &where,
               const SqlParams &whereParams = {});
    // DELETE FROM table WHERE where (every row when where is empty); returns the count.
    int remove(const TableSchema &table, const QString &where = {}, const SqlParams &whereParams = {});

    // Runs body inside a transaction (a savepoint when one is open already): committed
    // when body returns, rolled back when it throws (and the exception goes on).
    void transaction(const std::function<void()> &body);
    bool inTransaction() const { return m_depth > 0; }

    // Tables written through a description since the last call, counting only committed
    // work; clears the set.
    QSet<QString> takeTouchedTables();
    // The same, each table with the rows changed in it since the last call: their row ids, or
    // every row when that is not known (a table emptied at once, a row replaced on conflict,
    // more than kMaxNotedRows rows). The ids may name more rows than changed (a rolled-back
    // write, an earlier raw write to the table), never fewer. Clears what it hands out.
    TableChanges takeTableChanges();
    void markTouched(const QString &table);
    // Past this many rows of one table between two calls, takeTableChanges says every row.
    static constexpr qsizetype kMaxNotedRows = 4096;

    int userVersion();
    void setUserVersion(int version);
    bool tableExists(const QString &table);
    QSet<QString> columnNames(const QString &table);
    qint64 lastInsertRowId() const;
    int changes() const;
    // Rows inserted, updated or deleted through this connection since it opened: while it
    // stays the same, no table has changed.
    qint64 totalChanges() const;
    // The same for one table: while it stays the same, the table has not changed (a write
    // that was rolled back counts too). Raw statements that empty a table at once are not
    // seen.
    qint64 writesTo(const QString &table) const;
    // The greatest row id that a row inserted or updated into the table took through this
    // connection since it opened, by whatever statement (a write rolled back since counts too);
    // nothing before the first such write.
    std::optional<qint64> highestRowIdWritten(const QString &table) const;

    // While one lives, the writes of the connection copy in what was changed elsewhere (a
    // pull from the service) rather than changes of this device: SQL's local_change_due()
    // gives 0, so the local change stamps (local_changes.h) stay as they are. Scopes nest.
    class RemoteWriteScope
    {
    public:
        explicit RemoteWriteScope(SqlConnection &connection) : m_connection(connection)
        {
            ++m_connection.m_remoteWrites;
        }
        ~RemoteWriteScope() { --m_connection.m_remoteWrites; }
        RemoteWriteScope(const RemoteWriteScope &) = delete;
        RemoteWriteScope &operator=(const RemoteWriteScope &) = delete;

    private:
        SqlConnection &m_connection;
    };

    // The writes of this device (no RemoteWriteScope open) to the table run the statement,
    // which stamps the data set of that name, once in each transaction that makes them: right
    // after the statement that wrote the transaction's first row of the table, inside the
    // transaction; a write outside a transaction gets one of its own for itself and the
    // stamp, so a committed change is never without it. Each row written costs a test in the
    // update hook rather than a trigger program. A data set is stamped either here or by a
    // trigger that calls local_change_due, never both.
    void stampOwnWritesTo(const QString &table, const QString &dataSet, const QString &statement);

    // Whether the writes of the connection count as this device's own (no RemoteWriteScope is
    // open); SQL's own_write() gives the same.
    bool ownWrites() const { return m_remoteWrites == 0; }

    // Gives the id of a new row of a table with shared keys whose insert leaves "id" out; called
    // inside the insert's transaction, before the row is written.
    using SharedKeyMaker = std::function<qint64(SqlConnection &, const TableSchema &)>;
    void setSharedKeyMaker(SharedKeyMaker maker) { m_sharedKeyMaker = std::move(maker); }
    const SharedKeyMaker &sharedKeyMaker() const { return m_sharedKeyMaker; }

    // The clock of this device's own writes (the database object's); the machine's until one
    // is set. It must outlive the connection.
    void setClock(const Clock &clock) { m_clock = &clock; }
    const Clock &clock() const;

private:
    // A write through a table description, told apart by what its SQL text is built from: the
    // same kind of write of the same columns reuses its prepared statement without building
    // the text again.
    struct WriteShape
    {
        enum class Kind { Insert, InsertOrIgnore, InsertOrReplace, InsertOrKeep, Upsert, Update, Remove };
        // The table by name, never by the schema object's address: a schema copied into a job
        // may lie where another table's copy lay before, and would then be given that table's
        // statement (and a freed schema's name read when the write is marked).
        QString table;
        Kind kind = Kind::Insert;
        QStringList columns;
        // The update columns of an upsert.
        QStringList updateColumns;
        // The WHERE clause of an update or a removal.
        QString where;

        bool operator==(const WriteShape &) const = default;
    };
    struct PreparedWrite
    {
        WriteShape shape;
        QString sql;
        sqlite3_stmt *statement;
    };

    // A table whose writes stampOwnWritesTo stamps.
    struct StampedTable
    {
        std::string table;
        std::string dataSet;
        QString statement;
    };
    // The stamped tables a statement may write (bit i for m_stampedTables[i]), and those it
    // deletes from itself, which SQLite may empty at once without calling the update hook.
    struct StatementStamps
    {
        quint32 writes = 0;
        quint32 deletes = 0;
    };

    sqlite3_stmt *prepare(const QString &sql);
    // Binds the parameters and steps the statement to its end; sql names it in errors.
    void run(sqlite3_stmt *statement, const SqlParams &params, const QString &sql);
    // Steps the bound statement to its end, handing each row to onRow when given, and stamps
    // the data sets of the stamped tables it wrote.
    void stepToEnd(sqlite3_stmt *statement, const QString &sql, const std::function<void(const SqlResultRow &)> *onRow);
    void stampTables(quint32 tables);
    // SQLite's authorizer, asked while a statement is prepared: notes the stamped tables it
    // writes; allows everything.
    static int authorize(void *self, int action, const char *table, const char *, const char *database,
                         const char *trigger);
    // True when a write of this device is the first of the open transaction to the data set,
    // which is then noted as stamped.
    bool firstOwnWriteTo(std::string_view dataSet);
    // The bit of the stamped table of that name in a StatementStamps mask; 0 for other tables.
    quint32 stampBitOf(std::string_view table) const;
    // The statement of a write of that shape; sql builds its text the first time.
    const PreparedWrite &preparedWrite(WriteShape shape, const std::function<QString()> &sql);
    void runWrite(const PreparedWrite &write, const SqlParams &params);
    // The UTF-8 texts bound to a statement, alive until it is reset (declared before the
    // reset, so destroyed after it).
    using BoundTexts = QVarLengthArray<QByteArray, 16>;
    void bind(sqlite3_stmt *statement, const SqlParams &params, const QString &sql, BoundTexts &texts);
    [[noreturn]] void fail(const QString &what, int code);
    // SQLite's update hook: one row of a table inserted, updated or deleted.
    static void rowChanged(void *self, int operation, const char *database, const char *table, qint64 rowId);
    // SQL's local_change_due(name): 1 when a write of this device (no RemoteWriteScope open)
    // is the first of the open transaction to the data set of that name, which then gets
    // its new stamp; 0 for every later write to it until the transaction ends.
    static void localChangeDue(sqlite3_context *context, int argc, sqlite3_value **argv);
    // SQL's own_write(): 1 while no RemoteWriteScope is open.
    static void ownWrite(sqlite3_context *context, int argc, sqlite3_value **argv);
    // The transaction ended (committed or rolled back), or a statement or savepoint was
    // rolled back and may have taken a stamp with it: the next write of each data set
    // stamps it again.
    void forgetStamped() { m_stamped.clear(); }
    void markAllRowsChanged(const QString &table);

    QString m_path;
    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
    std::vector<PreparedWrite> m_writes;
    QSet<QString> m_touched;
    // Touched tables of the open transactions, outermost first.
    std::vector<QSet<QString>> m_pending;
    // The table marked last and the transaction level it was marked at; the level is kNoLevel
    // once that set has been merged or handed out.
    static constexpr size_t kNoLevel = size_t(-1);
    QString m_lastTouched;
    size_t m_lastTouchedLevel = kNoLevel;
    int m_depth = 0;
    // Open RemoteWriteScopes.
    int m_remoteWrites = 0;
    SharedKeyMaker m_sharedKeyMaker;
    const Clock *m_clock = nullptr;
    // The data sets stamped in the open transaction (a handful, so a plain list).
    std::vector<std::string> m_stamped;
    std::vector<StampedTable> m_stampedTables;
    // The statements that may write a stamped table; the one being prepared.
    std::unordered_map<sqlite3_stmt *, StatementStamps> m_statementStamps;
    StatementStamps *m_preparing = nullptr;
    // The stamped tables that rows were written to since the running statement began.
    quint32 m_writtenStampedTables = 0;
    // The rows changed by the last statement that ran to its end (changes()).
    int m_changes = 0;
    // The stamped-table bit of the table noted last by the update hook (0: not stamped).
    quint32 m_lastRowsStampBit = 0;
    // Rows written to each table since the connection opened (writesTo), and the greatest row
    // id inserted or updated (highestRowIdWritten).
    struct TableWrites
    {
        qint64 count = 0;
        std::optional<qint64> highestRowId;
    };
    std::unordered_map<std::string, TableWrites> m_tableWrites;
    TableWrites *m_lastTableWrites = nullptr;
    // The rows written since the last takeTableChanges, by table; the table noted last is kept
    // at hand (a bulk write notes many rows of one table in a row).
    std::unordered_map<std::string, ChangedRows> m_changedRows;
    std::string m_lastRowsTable;
    ChangedRows *m_lastRows = nullptr;
};

// Runs body in one transaction of the connection and gives what it returned.
template<class Body>
auto inTransaction(SqlConnection &connection, Body body)
{
    std::invoke_result_t<Body> result{};
    connection.transaction([&] { result = body(); });
    return result;
}
