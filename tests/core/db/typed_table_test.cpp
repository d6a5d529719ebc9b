/*
 * Holds every typed table to the same contract by running one set of tests per table type, with
 * Sample supplying a table's smallest valid insert and the names of its required fields. Tests
 * that rely on an integer id run over a narrower list of tables. The remaining tests use
 * particular tables: they put odd text into enumeration columns with raw SQL, which passes by the
 * typed writes, and check how the typed read answers. Two small ones cover reading prefixed
 * columns and turning column names into field names.
 */
#include "core/db/row_value.h"
#include "table_samples.h"
#include "tables_fixture.h"

#include <QSet>

namespace {

// The base members depend on the template parameter, so test bodies must reach them through this->
// and the types through TestFixture.
template<class Table>
class EveryTableTest : public TablesTest
{
protected:
    using Row = typename Table::Row;
    using Companion = typename Table::Companion;

    QString tableName() const { return Table::schema().name; }
};
TYPED_TEST_SUITE(EveryTableTest, AllTables);

// Adds nothing to its base; it exists so that tests using an id member are instantiated only for
// tables that have one.
template<class Table>
class IntegerKeyTableTest : public EveryTableTest<Table>
{
};
TYPED_TEST_SUITE(IntegerKeyTableTest, IntegerKeyTables);

// Returns the keys in the order the object yields them, so comparing the list checks the order as
// well as the names.
QStringList jsonKeys(const OrderedJson &json)
{
    QStringList keys;
    for (const auto &item : json.items())
        keys << QString::fromStdString(item.key());
    return keys;
}

}  // namespace

TYPED_TEST(EveryTableTest, AnInsertLackingTheRequiredFieldsIsRefusedByNameAndWritesNothing)
{
    using Companion = typename TestFixture::Companion;
    try {
        insertRow(this->db, Companion{});
        FAIL() << "the insert was accepted";
    } catch (const DataError &error) {
        // The whole list is compared: the error reports all missing fields at once instead of
        // stopping at the first.
        EXPECT_EQ(error.fields(), Sample<TypeParam>::required());
    }
    EXPECT_EQ(this->rowCount(this->tableName()), 0);
    // The check is the table's own, also without a write.
    EXPECT_EQ(TypeParam::integrityProblems(Companion{}.toColumns(), true), Sample<TypeParam>::required());
    // The flag tells an insert from an update. With true an absent required column is a problem;
    // with false it only means that the column is left alone.
    EXPECT_TRUE(TypeParam::integrityProblems(Companion{}.toColumns(), false).isEmpty());
}

TYPED_TEST(EveryTableTest, AnInsertWithOnlyTheRequiredFieldsReadsBackWithEveryColumnInOrder)
{
    const auto insert = Sample<TypeParam>::minimal(1);
    insertRow(this->db, insert);
    const auto rows = selectRows<TypeParam>(this->db);
    ASSERT_EQ(rows.size(), 1u);
    const auto &row = rows.front();

    const QStringList columns = TypeParam::schema().columnNames();
    EXPECT_EQ(row.toColumns().names(), columns);
    // Expected JSON keys are derived from the schema, for example assign_date becomes assignDate,
    // so a new column is covered without touching this test.
    QStringList fields;
    for (const QString &column : columns)
        fields << fieldNameOf(column);
    EXPECT_EQ(jsonKeys(row.toJson()), fields);
    // For the tasks table the expected start is "Task(id: ".
    EXPECT_TRUE(row.toString().startsWith(QString::fromUtf8(TestFixture::Row::typeName) + QLatin1Char('(')
                                          + fields.front() + QStringLiteral(": ")))
        << row.toString().toStdString();
    // The companion's column map holds the given columns only, in table order.
    const SqlRow given = insert.toColumns();
    for (const QString &name : given.names())
        EXPECT_TRUE(columns.contains(name)) << name.toStdString();
}

TYPED_TEST(EveryTableTest, RowsReadTwiceAreEqualAndHashAlikeAndAWholeRowWritesBackUnchanged)
{
    insertRow(this->db, Sample<TypeParam>::minimal(1));
    // A second, different row shows that equality can also fail, and that the update below leaves
    // its neighbour alone.
    insertRow(this->db, Sample<TypeParam>::minimal(2));
    const auto first = selectRows<TypeParam>(this->db);
    const auto again = selectRows<TypeParam>(this->db);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], again[0]);
    // Hashed containers need this: equal rows with different hashes would not be found.
    EXPECT_EQ(qHash(first[0]), qHash(again[0]));
    EXPECT_FALSE(first[0] == first[1]);
    EXPECT_EQ(first[0].copyWith({}), first[0]);

    // The key is taken from the schema because not every table needs to call it id. Its value
    // comes from the row's own column map, whatever its type.
    const QString key = TypeParam::schema().primaryKey().front();
    EXPECT_EQ(
        updateRows(this->db, first[0], quoteIdentifier(key) + QStringLiteral(" = ?"), {first[0].toColumns().at(key)}),
        1);
    // Both rows are compared, in order, so writing every column back must be lossless.
    EXPECT_EQ(selectRows<TypeParam>(this->db), first);
}

TYPED_TEST(IntegerKeyTableTest, IdsOfRemovedRowsAreNeverHandedOutAgainAndGivenIdsAreKept)
{
    const qint64 a = insertRow(this->db, Sample<TypeParam>::minimal(1));
    const qint64 b = insertRow(this->db, Sample<TypeParam>::minimal(2));
    EXPECT_GT(b, a);
    // Removes the highest id on purpose. A plain SQLite rowid would be handed out again in this
    // case, and an old reference could then point to a new row.
    this->db.remove(TypeParam::schema(), QStringLiteral("id = ?"), {b});
    EXPECT_GT(insertRow(this->db, Sample<TypeParam>::minimal(3)), b);

    auto given = Sample<TypeParam>::minimal(4);
    // A given id also moves the counter on: after 500 the next automatic id is 501.
    given.id = 500;
    EXPECT_EQ(insertRow(this->db, given), 500);
    EXPECT_TRUE(selectRow<TypeParam>(this->db, QStringLiteral("WHERE id = 500")));
    EXPECT_EQ(insertRow(this->db, Sample<TypeParam>::minimal(5)), 501);
}

TEST_F(TablesTest, AStoredEnumerationTextThatNamesNoValueFailsTheReadNamingTheText)
{
    insertRow(db, Sample<TasksTable>::minimal(1));
    insertRow(db, Sample<TaskLogsTable>::minimal(1));
    insertRow(db, Sample<ModuleItemsTable>::minimal(1));
    struct Case
    {
        const char *update;
        const char *text;
        // A callback, because each case reads through a different table type.
        std::function<void()> read;
    };
    // Updates stay in place from one case to the next. When "email" is tried, priority still holds
    // "High", yet the error must name "email": source is read before priority.
    const Case cases[] = {
        {"UPDATE tasks SET priority = ?", "urgent", [&] { selectRows<TasksTable>(db); }},
        {"UPDATE tasks SET priority = ?", "High", [&] { selectRows<TasksTable>(db); }},
        {"UPDATE tasks SET source = ?", "email", [&] { selectRows<TasksTable>(db); }},
        {"UPDATE task_logs SET type = ?", "Feedback", [&] { selectRows<TaskLogsTable>(db); }},
        {"UPDATE module_items SET module = ?", "visit", [&] { selectRows<ModuleItemsTable>(db); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        db.execute(QString::fromUtf8(c.update), {QString::fromUtf8(c.text)});
        try {
            c.read();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "the row was read";
        } catch (const UnknownEnumName &error) {
            EXPECT_EQ(error.text(), QString::fromUtf8(c.text));
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QString::fromUtf8(c.text)));
        }
    }
    // Restored to value names, every row reads again.
    db.execute(QStringLiteral("UPDATE tasks SET priority = 'low', source = 'wechat'"));
    db.execute(QStringLiteral("UPDATE task_logs SET type = 'plan'"));
    db.execute(QStringLiteral("UPDATE module_items SET module = 'duty'"));
    EXPECT_EQ(selectRows<TasksTable>(db).front().priority(), TaskPriority::low);
    EXPECT_EQ(selectRows<TasksTable>(db).front().source(), TaskSource::wechat);
    EXPECT_EQ(selectRows<TaskLogsTable>(db).front().type(), LogType::plan);
    EXPECT_EQ(selectRows<ModuleItemsTable>(db).front().module(), WorkModule::duty);
}

TEST_F(TablesTest, AStatusTextNeverFailsAndReadsAsProgressUnlessExactlyDoneOrOverdue)
{
    insertRow(db, Sample<TasksTable>::minimal(1));
    insertRow(db, Sample<ModuleItemsTable>::minimal(1));
    // Matching is exact and case-sensitive: "Done" and "OVERDUE" read as progress, as do the empty
    // text and "finished". Unlike the other enumerations, status has a fallback and does not
    // throw.
    const std::pair<const char *, TaskStatus> cases[] = {
        {"done", TaskStatus::done},         {"overdue", TaskStatus::overdue}, {"progress", TaskStatus::progress},
        {"", TaskStatus::progress},         {"Done", TaskStatus::progress},   {"OVERDUE", TaskStatus::progress},
        {"finished", TaskStatus::progress},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        db.execute(QStringLiteral("UPDATE tasks SET status = ?"), {QString::fromUtf8(text)});
        // Both tables must follow the same rule, so each text is tried on both.
        db.execute(QStringLiteral("UPDATE module_items SET status = ?"), {QString::fromUtf8(text)});
        EXPECT_EQ(selectRows<TasksTable>(db).front().status(), expected);
        EXPECT_EQ(selectRows<ModuleItemsTable>(db).front().status(), expected);
    }
}

TEST(RowMapping, APrefixReadsEachColumnUnderPrefixDotColumn)
{
    // Looks like a joined result in which two sources have a name column. With the prefix "t" the
    // tag must get "urgent", not "other".
    const SqlRow row({"t.name", "t.created_at", "name"},
                     {QStringLiteral("urgent"), qint64(1709602230), QStringLiteral("other")});
    const CabinetTag tag = CabinetTagsTable::fromRow(row, QStringLiteral("t"));
    EXPECT_EQ(tag.name(), QStringLiteral("urgent"));
    EXPECT_EQ(tag.createdAt().toSecsSinceEpoch(), 1709602230);
    // Without a prefix, name is found but created_at is not, since the row has it only as
    // t.created_at; a missing column is an error, not a null.
    EXPECT_THROW(CabinetTagsTable::fromRow(row), SqlError);
}

TEST(FieldNames, ColumnsBecomeLowerCamelCase)
{
    EXPECT_EQ(fieldNameOf(QStringLiteral("work_summary")), QStringLiteral("workSummary"));
    // Each underscore is dropped and the letter after it raised, so two of them give two capitals.
    EXPECT_EQ(fieldNameOf(QStringLiteral("module_item_id")), QStringLiteral("moduleItemId"));
    EXPECT_EQ(fieldNameOf(QStringLiteral("timestamp")), QStringLiteral("timestamp"));
}
