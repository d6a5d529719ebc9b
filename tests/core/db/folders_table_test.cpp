/*
 * Checks the defaults, exact millisecond times and text forms of a folder stored with its required
 * fields, and which duplicates the table accepts. A further test feeds hand-made columns straight
 * to fromRow, to cover nulls without a database.
 */
#include "core/db/folders_table.h"
#include "tables_fixture.h"

namespace {

// Ends in 123 milliseconds, so a time cut to whole seconds on its way through the table would
// show.
const qint64 kMillis = 1709602200123;

FoldersCompanion folderInsert(const QString &id, const QString &name)
{
    return FoldersCompanion::insert(id, name, kMillis, kMillis);
}

}  // namespace

TEST_F(TablesTest, AFolderWithOnlyItsRequiredFieldsIsAnUnflaggedTopLevelFolderWithExactMillis)
{
    insertRow(db, folderInsert(QStringLiteral("fl-a"), QStringLiteral("合同")));
    const Folder stored = *selectRow<FoldersTable>(db);
    EXPECT_FALSE(stored.parentId());
    EXPECT_EQ(stored.sortOrder(), 0);
    EXPECT_FALSE(stored.redFlag());
    EXPECT_EQ(stored.createdAt(), kMillis);
    EXPECT_EQ(stored.toJson().dump(), "{\"id\":\"fl-a\",\"parentId\":null,\"name\":\"合同\",\"sortOrder\":0,"
                                      "\"redFlag\":false,\"createdAt\":1709602200123,\"updatedAt\":1709602200123}");
    EXPECT_EQ(stored.toString(), QStringLiteral("Folder(id: fl-a, parentId: null, name: 合同, sortOrder: 0, redFlag: "
                                                "false, createdAt: 1709602200123, updatedAt: 1709602200123)"));
}

TEST_F(TablesTest, FoldersMayShareANameUnderOneParentButNotAnId)
{
    auto a = folderInsert(QStringLiteral("fl-a"), QStringLiteral("材料"));
    auto b = folderInsert(QStringLiteral("fl-b"), QStringLiteral("材料"));
    // Giving both the same parent makes them true siblings; the name is then shared within one
    // folder, not just within the table.
    a.parentId = b.parentId = QStringLiteral("cabinet-root");
    insertRow(db, a);
    insertRow(db, b);
    EXPECT_EQ(rowCount(QStringLiteral("folders")), 2);

    EXPECT_THROW(insertRow(db, folderInsert(QStringLiteral("fl-a"), QStringLiteral("另一个"))), SqlError);
    // The same insert that threw above is now dropped silently, and the check below finds the
    // first name still in place.
    insertRow(db, folderInsert(QStringLiteral("fl-a"), QStringLiteral("另一个")), SqlConnection::OnConflict::Ignore);
    EXPECT_EQ(selectRow<FoldersTable>(db, QStringLiteral("WHERE id = 'fl-a'"))->name(), QStringLiteral("材料"));
}

TEST(FoldersTable, ANullParentMapsToNoneAndANullNameFailsTheMapping)
{
    // insert supplies neither the parent, the sort order nor the flag, so they are added by hand
    // before mapping.
    SqlRow row = folderInsert(QStringLiteral("fl-a"), QStringLiteral("x")).toColumns();
    row.set(QStringLiteral("parent_id"), nullptr);
    row.set(QStringLiteral("sort_order"), qint64(0));
    row.set(QStringLiteral("red_flag"), qint64(1));
    const Folder mapped = FoldersTable::fromRow(row);
    EXPECT_FALSE(mapped.parentId());
    EXPECT_TRUE(mapped.redFlag());
    row.set(QStringLiteral("name"), nullptr);
    EXPECT_THROW(FoldersTable::fromRow(row), SqlError);
}
