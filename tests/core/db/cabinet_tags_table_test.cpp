/*
 * Uses a real table to check that a tag inserted by name alone takes its creation time from the
 * insert, and that a repeated insert under Ignore leaves the stored row untouched.
 */
#include "core/db/cabinet_tags_table.h"
#include "tables_fixture.h"

TEST_F(TablesTest, ATagInsertedByNameCarriesTheInsertSecondAndAnExistingTagIsKept)
{
    const SecondsWindow window;
    insertRow(db, CabinetTagsCompanion::insert(QStringLiteral("合同")));
    const CabinetTag tag = *selectRow<CabinetTagsTable>(db);
    EXPECT_TRUE(window.contains(tag.createdAt()));
    EXPECT_EQ(tag.toJson()["createdAt"], tag.createdAt().toSecsSinceEpoch() * 1000);

    auto again = CabinetTagsCompanion::insert(QStringLiteral("合同"));
    // Far from the stored time, so an overwrite would show in the comparison below.
    again.createdAt = QDateTime::fromSecsSinceEpoch(1);
    insertRow(db, again, SqlConnection::OnConflict::Ignore);
    EXPECT_EQ(selectRows<CabinetTagsTable>(db), std::vector<CabinetTag>{tag});
}
