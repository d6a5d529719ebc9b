/*
 * Runs SQL on one SQLite connection: each text is prepared once, then bound, stepped to its end
 * and reset, and failures are thrown as SqlError. insert, upsert, update and remove build their
 * SQL once per shape of write and mark the table touched when rows changed. Each statement passes
 * through stepToEnd, which also stamps the tables this device wrote, in the same transaction as
 * the write. transaction() nests by savepoints and hands the touched tables outward only when a
 * level succeeds.
 */
#include "core/db/sql_connection.h"

#include "core/db/sql_error.h"
#include "core/platform/clock.h"

#include <QFile>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A new database file is its owner's alone. SQLite gives the journal, WAL and shared-memory
// files the rights of the database file, yet makes a new database file after the umask (0644
// under the usual 022): so a missing file is made here, owner-only, before SQLite opens it.
void createOwnerOnly(const QString &path)
{
#ifdef Q_OS_UNIX
    // These names stand for no plain file: SQLite takes an empty path as a temporary database, and
    // "file:" may begin a URI.
    if (path.isEmpty() || path == QLatin1String(":memory:") || path.startsWith(QLatin1String("file:")))
        return;
    // O_EXCL lets this succeed only when the file is missing, so the rights of an existing
    // database stay as they are.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The file exists or cannot be made; in the second case sqlite3_open_v2 reports the error.
    if (fd < 0)
        return;
    ::fchmod(fd, 0600);
    ::close(fd);
#else
    Q_UNUSED(path);
#endif
}

// Resets a cached statement however the caller leaves.
struct StatementReset
{
    sqlite3_stmt *statement;
    ~StatementReset()
    {
        // Reset comes first, since SQLite refuses to change the bindings of a statement that is
        // still running. Its return code only repeats the error of the last step, so it is not
        // read.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Names cannot be bound as parameters, so they go into the SQL text as quoted identifiers.
QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &n : names)
        quoted << quoteIdentifier(n);
    return quoted.join(QStringLiteral(", "));
}

}  // namespace

SqlConnection::SqlConnection(const QString &path) : m_path(path)
{
    createOwnerOnly(path);
    // NOMUTEX means SQLite does not lock the connection itself: two threads must not use it at the
    // same time.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still gives a handle, which holds the message and must be closed;
        // it is null only when memory ran out. The message is copied before the close, and the
        // close happens here because no destructor runs after a throwing constructor.
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        sqlite3_close(m_db);
        m_db = nullptr;
        throw SqlError(QStringLiteral("Cannot open %1: %2").arg(path, message), rc);
    }
    // Error codes then carry the detail, for example a broken UNIQUE constraint instead of just a
    // constraint.
    sqlite3_extended_result_codes(m_db, 1);
    // The hooks and functions below keep `this` as a raw pointer, so the object must stay at its
    // address while the database is open.
    sqlite3_update_hook(m_db, &SqlConnection::rowChanged, this);
    sqlite3_set_authorizer(m_db, &SqlConnection::authorize, this);
    sqlite3_create_function_v2(m_db, "local_change_due", 1, SQLITE_UTF8, this, &SqlConnection::localChangeDue, nullptr,
                               nullptr, nullptr);
    // The update time triggers of the shared records ask own_write() in their WHEN clause, so it
    // has to exist on a connection before one of them fires.
    sqlite3_create_function_v2(m_db, "own_write", 0, SQLITE_UTF8, this, &SqlConnection::ownWrite, nullptr, nullptr,
                               nullptr);
    // Whatever ends a transaction ends its stamps. (SQLite calls these inside its own work: they
    // only touch the list.)
    sqlite3_commit_hook(
        m_db,
        [](void *self) {
            // Zero lets the commit go on; any other value would turn it into a rollback.
            static_cast<SqlConnection *>(self)->forgetStamped();
            return 0;
        },
        this);
    sqlite3_rollback_hook(
        m_db, [](void *self) { static_cast<SqlConnection *>(self)->forgetStamped(); }, this);
}

const Clock &SqlConnection::clock() const
{
    return m_clock ? *m_clock : systemClock();
}

SqlConnection::~SqlConnection()
{
    // Statements go before the connection: sqlite3_close refuses to close while one is left.
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

void SqlConnection::fail(const QString &what, int code)
{
    throw SqlError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(m_db))), code);
}

// Gives the cached statement for exactly this text, or prepares and keeps it until the connection
// ends. Values belong in parameters: written into the text, each would add another statement to
// the cache.
sqlite3_stmt *SqlConnection::prepare(const QString &sql)
{
    if (sqlite3_stmt *cached = m_statements.value(sql))
        return cached;
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    StatementStamps stamps;
    // SQLite calls the authorizer while it prepares, and m_preparing leads it to the stamps of
    // this very statement. It is set back before the error check, so that it never points to a
    // local that is gone.
    m_preparing = &stamps;
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &statement, nullptr);
    m_preparing = nullptr;
    if (rc != SQLITE_OK)
        fail(QStringLiteral("Cannot prepare \"%1\"").arg(sql), rc);
    m_statements.insert(sql, statement);
    // Only statements that write stamped tables are noted, so stepToEnd finds nothing for the
    // others.
    if (stamps.writes)
        m_statementStamps.emplace(statement, stamps);
    return statement;
}

void SqlConnection::bind(sqlite3_stmt *statement, const SqlParams &params, const QString &sql, BoundTexts &texts)
{
    // SQLite would silently read a missing parameter as NULL, so the counts must match exactly.
    if (int(params.size()) != sqlite3_bind_parameter_count(statement))
        throw SqlError(QStringLiteral("\"%1\" takes %2 parameters, %3 given")
                           .arg(sql)
                           .arg(sqlite3_bind_parameter_count(statement))
                           .arg(params.size()));
    for (int i = 0; i < int(params.size()); ++i) {
        // SQLite counts parameters from 1: params[0] goes to index 1.
        const int index = i + 1;
        int rc = SQLITE_OK;
        std::visit(
            [&](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>) {
                    rc = sqlite3_bind_null(statement, index);
                } else if constexpr (std::is_same_v<T, qint64>) {
                    rc = sqlite3_bind_int64(statement, index, v);
                } else if constexpr (std::is_same_v<T, double>) {
                    rc = sqlite3_bind_double(statement, index, v);
                } else if constexpr (std::is_same_v<T, QString>) {
                    // Kept by the caller until the statement is reset: SQLite need not copy it.
                    const QByteArray &utf8 = texts.emplace_back(v.toUtf8());
                    // The length is passed in bytes, so a zero character does not cut the text. A
                    // null QString is bound as empty text; NULL takes a nullptr value.
                    rc = sqlite3_bind_text64(statement, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                             SQLITE_STATIC, SQLITE_UTF8);
                } else {
                    // SQLite takes its own copy of a blob, so nothing has to be kept for it in
                    // `texts`.
                    rc = sqlite3_bind_blob64(statement, index, v.constData(), sqlite3_uint64(v.size()),
                                             SQLITE_TRANSIENT);
                }
            },
            params[size_t(i)]);
        if (rc != SQLITE_OK)
            fail(QStringLiteral("Cannot bind parameter %1 of \"%2\"").arg(index).arg(sql), rc);
    }
}

void SqlConnection::execute(const QString &sql, const SqlParams &params)
{
    run(prepare(sql), params, sql);
}

void SqlConnection::run(sqlite3_stmt *statement, const SqlParams &params, const QString &sql)
{
    // Declared before `reset` and so destroyed after it: the bindings that point into these texts
    // are cleared while the texts still exist.
    BoundTexts texts;
    StatementReset reset{statement};
    bind(statement, params, sql, texts);
    stepToEnd(statement, sql, nullptr);
}

// The row passed to onRow shows the statement's current row, so it is good only during that call.
// onRow must not run the same SQL text on this connection, as it would get this same running
// statement from the cache.
void SqlConnection::forEachRow(const QString &sql, const SqlParams &params,
                               const std::function<void(const SqlResultRow &)> &onRow)
{
    sqlite3_stmt *statement = prepare(sql);
    BoundTexts texts;
    StatementReset reset{statement};
    bind(statement, params, sql, texts);
    stepToEnd(statement, sql, &onRow);
}

// Steps the statement to its end, then stamps the stamped tables it wrote, unless the write is
// copied from elsewhere. A stamped write outside a transaction gets a savepoint of its own around
// both. An exception from onRow or from the stamp undoes that savepoint's work and is passed on.
void SqlConnection::stepToEnd(sqlite3_stmt *statement, const QString &sql,
                              const std::function<void(const SqlResultRow &)> *onRow)
{
    StatementStamps stamps;
    if (!m_statementStamps.empty()) {
        const auto found = m_statementStamps.find(statement);
        if (found != m_statementStamps.end())
            stamps = found->second;
    }
    // A write outside a transaction commits together with its stamp or not at all.
    const bool ownTransaction = stamps.writes && m_remoteWrites == 0 && sqlite3_get_autocommit(m_db);
    // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE then closes it and with
    // it the transaction.
    const auto rollBackOwn = [&] {
        if (ownTransaction)
            sqlite3_exec(m_db, "ROLLBACK TO own_write; RELEASE own_write", nullptr, nullptr, nullptr);
    };
    // Outside a transaction a SAVEPOINT opens one, and its RELEASE commits.
    if (ownTransaction) {
        const int rc = sqlite3_exec(m_db, "SAVEPOINT own_write", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fail(QStringLiteral("\"%1\" failed").arg(sql), rc);
    }
    // Starts empty, so that tables written by an earlier statement are not stamped for this one.
    m_writtenStampedTables = 0;
    int rc;
    if (onRow) {
        const SqlResultRow row(statement);
        try {
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
                (*onRow)(row);
        } catch (...) {
            // The half-read statement must stop before the savepoint around it is rolled back and
            // released.
            sqlite3_reset(statement);
            forgetStamped();
            rollBackOwn();
            throw;
        }
    } else {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
    }
    if (rc != SQLITE_DONE) {
        // Its writes, stamps included, were undone.
        forgetStamped();
        rollBackOwn();
        fail(QStringLiteral("\"%1\" failed").arg(sql), rc);
    }
    // Taken out here because the RELEASE below runs through this method again and clears the
    // field.
    quint32 written = std::exchange(m_writtenStampedTables, 0);
    // What the statement changed and inserted, not what its stamp did.
    const int changed = sqlite3_changes(m_db);
    // Kept because the stamp may insert a row of its own; it is put back below, so
    // lastInsertRowId() still names the caller's row.
    const qint64 insertedRowId = sqlite3_last_insert_rowid(m_db);
    // Deleted rows can escape the update hook, so the count decides: a DELETE that emptied a table
    // of 3 rows gives changed = 3, and its tables are stamped too.
    if (stamps.deletes && changed > 0)
        written |= stamps.deletes;
    // A savepoint opened above has to be released even when the statement wrote no row.
    if ((written && m_remoteWrites == 0) || ownTransaction) {
        try {
            if (written && m_remoteWrites == 0)
                stampTables(written);
            if (ownTransaction)
                execute(QStringLiteral("RELEASE own_write"));
        } catch (...) {
            forgetStamped();
            // The release itself may have failed: end the whole transaction.
            if (ownTransaction)
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        sqlite3_set_last_insert_rowid(m_db, insertedRowId);
    }
    // Set last, since the RELEASE above, itself run through this method, sets m_changes too.
    m_changes = changed;
}

std::vector<SqlRow> SqlConnection::select(const QString &sql, const SqlParams &params)
{
    std::vector<SqlRow> rows;
    QStringList names;
    forEachRow(sql, params, [&](const SqlResultRow &row) {
        // The names are read once, at the first row, and every row of the result gets the same
        // list.
        if (names.isEmpty()) {
            for (int i = 0; i < row.size(); ++i)
                names << row.columnName(i);
        }
        std::vector<SqlValue> values;
        values.reserve(size_t(row.size()));
        for (int i = 0; i < row.size(); ++i)
            values.push_back(row.value(i));
        rows.emplace_back(names, std::move(values));
    });
    return rows;
}

// Reads the whole result and keeps its first row, so a query that can match many rows should carry
// its own LIMIT.
std::optional<SqlRow> SqlConnection::selectOne(const QString &sql, const SqlParams &params)
{
    std::vector<SqlRow> rows = select(sql, params);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

// Finds the statement for a shape (table, kind, columns in their order, updated columns,
// condition); `sql` is called only when the shape is new. Whatever changes the SQL text must
// therefore be part of the shape, or two different writes would share one statement.
const SqlConnection::PreparedWrite &SqlConnection::preparedWrite(WriteShape shape, const std::function<QString()> &sql)
{
    // Few shapes exist (one per kind of write in the code), so a plain search finds them.
    for (const PreparedWrite &write : m_writes) {
        if (write.shape == shape)
            return write;
    }
    PreparedWrite write{std::move(shape), sql(), nullptr};
    // Prepared before it joins the list: SQL that fails to prepare leaves no entry behind.
    write.statement = prepare(write.sql);
    m_writes.push_back(std::move(write));
    return m_writes.back();
}

void SqlConnection::runWrite(const PreparedWrite &write, const SqlParams &params)
{
    run(write.statement, params, write.sql);
    // A write that changed no row (an update or removal that matched nothing, an ignored
    // insert) leaves the table as it was: watchers of it need not read it again.
    if (changes() > 0)
        markTouched(write.shape.table);
}

// Gives the row id of the new row. When Ignore or KeepExisting skips the row, the id returned is
// that of an earlier insert, so such callers must look at changes() first.
qint64 SqlConnection::insert(const TableSchema &table, const SqlRow &given, OnConflict onConflict)
{
    static const QString idColumn = QStringLiteral("id");
    static const QString createdColumn = QStringLiteral("created_at");
    static const QString updatedColumn = QStringLiteral("updated_at");
    SqlRow withKey;
    // An id given by the caller is kept, and then the times are not filled in either.
    if (table.sharedKeys && m_sharedKeyMaker && !given.contains(idColumn)) {
        // A record made here: its id, and the times it leaves out, from this device's clock
        // (the same clock as every later edit's), never from the database's own.
        withKey.reserve(given.size() + 3);
        // The made columns come first: given title and created_at, the row becomes id, updated_at,
        // title, created_at. The space reserved is for the id and both times.
        withKey.append(idColumn, SqlValue(m_sharedKeyMaker(*this, table)));
        const qint64 now = clock().nowMillis() / 1000;
        for (const QString &time : {createdColumn, updatedColumn}) {
            if (!given.contains(time))
                withKey.append(time, SqlValue(now));
        }
        for (int i = 0; i < given.size(); ++i)
            withKey.append(given.names().at(i), given.values().at(size_t(i)));
    }
    // withKey stays empty when no id was made, and the caller's row is used as it is.
    const SqlRow &columns = withKey.isEmpty() ? given : withKey;
    using Kind = WriteShape::Kind;
    const Kind kind = onConflict == OnConflict::Ignore         ? Kind::InsertOrIgnore
                      : onConflict == OnConflict::Replace      ? Kind::InsertOrReplace
                      : onConflict == OnConflict::KeepExisting ? Kind::InsertOrKeep
                                                               : Kind::Insert;
    const PreparedWrite &write = preparedWrite({table.name, kind, columns.names(), {}, {}}, [&] {
        QString verb = QStringLiteral("INSERT");
        if (onConflict == OnConflict::Ignore)
            verb = QStringLiteral("INSERT OR IGNORE");
        else if (onConflict == OnConflict::Replace)
            verb = QStringLiteral("INSERT OR REPLACE");
        // SQL has no empty column list, so a row without columns takes this form.
        if (columns.isEmpty())
            return QStringLiteral("%1 INTO %2 DEFAULT VALUES").arg(verb, quoteIdentifier(table.name));
        QString sql =
            QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
                .arg(verb, quoteIdentifier(table.name), quotedList(columns.names()), placeholders(columns.size()));
        // Only a clash of the primary key is passed over here; OR IGNORE also skips rows that
        // break another UNIQUE, a NOT NULL or a CHECK constraint.
        if (onConflict == OnConflict::KeepExisting)
            sql += QStringLiteral(" ON CONFLICT (%1) DO NOTHING").arg(quotedList(table.primaryKey()));
        return sql;
    });
    // A replace deletes the rows it conflicts with unseen by the update hook.
    if (onConflict == OnConflict::Replace)
        markAllRowsChanged(table.name);
    runWrite(write, columns.values());
    return lastInsertRowId();
}

// Inserts the row or, when its primary key exists, updates it in place. An empty updateColumns
// means every given column outside the key: key and value on app_settings give ON CONFLICT (key)
// DO UPDATE SET value = excluded.value, quotes left out.
void SqlConnection::upsert(const TableSchema &table, const SqlRow &columns, const QStringList &updateColumns)
{
    const PreparedWrite &write =
        preparedWrite({table.name, WriteShape::Kind::Upsert, columns.names(), updateColumns, {}}, [&] {
            const QStringList key = table.primaryKey();
            QStringList toUpdate = updateColumns;
            if (toUpdate.isEmpty()) {
                for (const QString &name : columns.names()) {
                    if (!key.contains(name))
                        toUpdate << name;
                }
            }
            QStringList sets;
            for (const QString &name : toUpdate)
                sets << QStringLiteral("%1 = excluded.%1").arg(quoteIdentifier(name));
            // With only key columns given there is nothing to set, and an existing row is left
            // alone.
            const QString action = sets.isEmpty() ? QStringLiteral("DO NOTHING")
                                                  : QStringLiteral("DO UPDATE SET ") + sets.join(QStringLiteral(", "));
            return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) %5")
                .arg(quoteIdentifier(table.name), quotedList(columns.names()), placeholders(columns.size()),
                     quotedList(key), action);
        });
    runWrite(write, columns.values());
}

// `where` goes into the SQL as it stands and is part of the shape, so its values belong in
// whereParams. An empty `where` updates every row. Gives the number of rows changed.
int SqlConnection::update(const TableSchema &table, const SqlRow &columns, const QString &where,
                          const SqlParams &whereParams)
{
    // An UPDATE without a SET list is not valid SQL.
    if (columns.isEmpty())
        return 0;
    const PreparedWrite &write = preparedWrite({table.name, WriteShape::Kind::Update, columns.names(), {}, where}, [&] {
        QStringList sets;
        for (const QString &name : columns.names())
            sets << quoteIdentifier(name) + QStringLiteral(" = ?");
        QString sql =
            QStringLiteral("UPDATE %1 SET %2").arg(quoteIdentifier(table.name), sets.join(QStringLiteral(", ")));
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        return sql;
    });
    if (whereParams.empty()) {
        runWrite(write, columns.values());
    } else {
        // The marks of SET stand before those of WHERE: two columns and "id = ?" bind the columns
        // as 1 and 2 and the id as 3.
        SqlParams params = columns.values();
        params.insert(params.end(), whereParams.begin(), whereParams.end());
        runWrite(write, params);
    }
    return changes();
}

// An empty `where` removes every row of the table. Gives the number of rows removed.
int SqlConnection::remove(const TableSchema &table, const QString &where, const SqlParams &whereParams)
{
    const PreparedWrite &write = preparedWrite({table.name, WriteShape::Kind::Remove, {}, {}, where}, [&] {
        QString sql = QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(table.name));
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        return sql;
    });
    // SQLite empties a table at once, row by row unseen, for a DELETE without WHERE.
    if (where.isEmpty())
        markAllRowsChanged(table.name);
    runWrite(write, whereParams);
    return changes();
}

// Runs body in a transaction, or in a savepoint when one is already open here; an exception undoes
// this level alone and goes on to the caller. An outer body that catches it can carry on and still
// commit.
void SqlConnection::transaction(const std::function<void()> &body)
{
    const QString savepoint = QStringLiteral("sp%1").arg(m_depth);
    // IMMEDIATE takes the write lock at once, so a busy database fails here and not halfway
    // through body. Nested levels are named by depth: sp1, then sp2.
    execute(m_depth == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + savepoint);
    // Counted only once the level is open: if opening it throws, there is nothing to take back.
    ++m_depth;
    m_pending.emplace_back();
    m_lastTouchedLevel = kNoLevel;
    try {
        body();
    } catch (...) {
        --m_depth;
        // The tables touched in the undone level are dropped with it, so their watchers are not
        // woken for nothing.
        m_pending.pop_back();
        m_lastTouchedLevel = kNoLevel;
        // A savepoint rolled back takes the stamps written since it with it.
        forgetStamped();
        if (m_depth == 0) {
            // Called directly with the result ignored, so that body's exception is the one the
            // caller sees, even where SQLite has already rolled back by itself.
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            const QByteArray sp = savepoint.toUtf8();
            sqlite3_exec(m_db, ("ROLLBACK TO " + sp + "; RELEASE " + sp).constData(), nullptr, nullptr, nullptr);
        }
        throw;
    }
    try {
        // m_depth was raised above, so the outermost level is 1 here where it was 0 at BEGIN.
        execute(m_depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint);
    } catch (...) {
        --m_depth;
        m_pending.pop_back();
        m_lastTouchedLevel = kNoLevel;
        // A COMMIT that fails, on a busy file for instance, can leave the transaction open, and
        // the next BEGIN would then fail.
        if (m_depth == 0)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    --m_depth;
    QSet<QString> done = std::move(m_pending.back());
    m_pending.pop_back();
    m_lastTouchedLevel = kNoLevel;
    // The outermost commit makes the tables final in m_touched. A nested level only adds its
    // tables to the level around it, whose rollback would still drop them.
    if (m_pending.empty())
        m_touched.unite(done);
    else
        m_pending.back().unite(done);
}

int SqlConnection::userVersion()
{
    return int(selectOne(QStringLiteral("PRAGMA user_version"))->integer(QStringLiteral("user_version")));
}

void SqlConnection::setUserVersion(int version)
{
    // PRAGMA takes no parameters; the version is a number we chose, never outside text.
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

bool SqlConnection::tableExists(const QString &table)
{
    // COUNT gives a row even for no match, so the result is used unchecked. Temporary tables are
    // not listed in sqlite_master.
    return selectOne(QStringLiteral("SELECT COUNT(*) AS c FROM sqlite_master WHERE type='table' AND name=?"), {table})
               ->integer(QStringLiteral("c"))
           > 0;
}

QSet<QString> SqlConnection::columnNames(const QString &table)
{
    QSet<QString> names;
    for (const SqlRow &row : select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
        names.insert(row.text(QStringLiteral("name")));
    return names;
}

qint64 SqlConnection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

// Rows changed by the caller's statement itself, without those its stamp changed.
int SqlConnection::changes() const
{
    return m_changes;
}

// Grows from the opening of the connection on and, unlike changes(), counts rows written by
// triggers too.
qint64 SqlConnection::totalChanges() const
{
    return sqlite3_total_changes64(m_db);
}
