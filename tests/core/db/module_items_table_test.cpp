/*
 * Follows a module record from an insert companion to its stored row, back to a ModuleItem and out
 * to JSON, then checks that an edited copy can overwrite the row it came from. Both tests read the
 * row back by the id that the insert returned.
 */
#include "core/db/module_items_table.h"
#include "tables_fixture.h"

TEST_F(TablesTest, AModuleRecordGetsAnEmptyDetailAndIsStoredByModuleAndStatusName)
{
    // Made before the insert, because neither time is given there and both filled-in values must
    // fall inside it.
    const SecondsWindow window;
    // Half a second past 1709602200 s; the fraction is lost on the way through the table, so the
    // JSON carries 1709602200000.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(1709602200500);
    const qint64 id = insertRow(
        db, ModuleItemsCompanion::insert(WorkModule::duty, QStringLiteral("周末值班"), date, TaskStatus::done));
    EXPECT_EQ(db.selectOne(QStringLiteral("SELECT module, status, detail FROM module_items"))->values(),
              (std::vector<SqlValue>{QStringLiteral("duty"), QStringLiteral("done"), QStringLiteral("{}")}));

    const ModuleItem item = *selectRow<ModuleItemsTable>(db, QStringLiteral("WHERE id = ?"), {id});
    EXPECT_EQ(item.module(), WorkModule::duty);
    EXPECT_EQ(item.status(), TaskStatus::done);
    EXPECT_TRUE(window.contains(item.createdAt()));
    EXPECT_TRUE(window.contains(item.updatedAt()));
    const OrderedJson json = item.toJson();
    EXPECT_EQ(json["module"], "duty");
    EXPECT_EQ(json["status"], "done");
    EXPECT_EQ(json["date"], 1709602200000);
}

TEST_F(TablesTest, AModuleRecordIsRewrittenWholeFromItsCopy)
{
    const qint64 id =
        insertRow(db, ModuleItemsCompanion::insert(WorkModule::trip, QStringLiteral("出差"),
                                                   QDateTime::fromSecsSinceEpoch(1709602200), TaskStatus::progress));
    const ModuleItem item = *selectRow<ModuleItemsTable>(db, QStringLiteral("WHERE id = ?"), {id});
    // Fields not named here, such as the module and createdAt, keep the values of the item.
    const ModuleItem edited = item.copyWith({.title = QStringLiteral("出差（改）"),
                                             .detail = QStringLiteral("{\"place\":\"北京\"}"),
                                             .updatedAt = QDateTime::fromSecsSinceEpoch(1709700000)});
    updateRows(db, edited, QStringLiteral("id = ?"), {id});
    EXPECT_EQ(*selectRow<ModuleItemsTable>(db, QStringLiteral("WHERE id = ?"), {id}), edited);
    EXPECT_EQ(edited.createdAt(), item.createdAt());
}
