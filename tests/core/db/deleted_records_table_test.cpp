/*
 * Checks against a real table that tombstones are stamped at insert, that a kind and remote id
 * pair is not unique, and that removing by that pair clears its duplicates.
 */
#include "core/db/deleted_records_table.h"
#include "tables_fixture.h"

TEST_F(TablesTest, TombstonesTakeTheCurrentSecondAndTheSamePairMayBeStoredTwice)
{
    const SecondsWindow window;
    const qint64 first = insertRow(db, DeletedRecordsCompanion::insert(QStringLiteral("attachment"), 42));
    const qint64 second = insertRow(db, DeletedRecordsCompanion::insert(QStringLiteral("attachment"), 42));
    EXPECT_GT(second, first);
    const auto tombstones = selectRows<DeletedRecordsTable>(db);
    ASSERT_EQ(tombstones.size(), 2u);
    EXPECT_EQ(tombstones[0].kind(), QStringLiteral("attachment"));
    EXPECT_EQ(tombstones[0].remoteId(), 42);
    EXPECT_TRUE(window.contains(tombstones[0].deletedAt()));

    // The returned count is the number of rows deleted, so 2 shows that both duplicates went.
    EXPECT_EQ(db.remove(DeletedRecordsTable::schema(), QStringLiteral("kind = ? AND remote_id = ?"),
                        {QStringLiteral("attachment"), qint64(42)}),
              2);
}
