/*
 * Checks the attachment row and its companion, the partial row used for inserts and updates. The
 * table tests write a companion, read the row back by id and compare column defaults, storage
 * forms and equality. The last test needs no database and covers how two companions are merged.
 */
#include "core/db/attachments_table.h"
#include "tables_fixture.h"

namespace {

class AttachmentsTableTest : public TablesTest
{
protected:
    // The id must belong to a stored row: the optional is dereferenced without a check.
    Attachment read(qint64 id) { return *selectRow<AttachmentsTable>(db, QStringLiteral("WHERE id = ?"), {id}); }
};

}  // namespace

TEST_F(AttachmentsTableTest, AFileInsertedWithNameAndPathIsAnUnflaggedCabinetFile)
{
    // Opened before the insert, so that the creation and update times filled in during the insert
    // fall inside it.
    const SecondsWindow window;
    const Attachment file = read(insertRow(db, AttachmentsCompanion::insert(QStringLiteral("通知.docx"), QString())));
    EXPECT_GT(file.id(), 0);
    EXPECT_FALSE(file.taskId());
    EXPECT_FALSE(file.moduleItemId());
    EXPECT_FALSE(file.folderId());
    EXPECT_FALSE(file.remoteUrl());
    EXPECT_FALSE(file.dueDate());
    EXPECT_FALSE(file.lastOpenAt());
    EXPECT_EQ(file.path(), QString());
    EXPECT_EQ(file.tags(), QStringLiteral("[]"));
    EXPECT_FALSE(file.isImage() || file.starFlag() || file.redFlag() || file.doneFlag() || file.ignoreFlag());
    EXPECT_EQ(file.opens(), 0);
    EXPECT_EQ(file.dueSource(), QStringLiteral("manual"));
    EXPECT_TRUE(window.contains(file.createdAt()));
    EXPECT_TRUE(window.contains(file.updatedAt()));

    const OrderedJson json = file.toJson();
    // Unset columns keep their keys in the JSON and appear as null, so the size does not depend on
    // which values are filled.
    EXPECT_EQ(json.size(), 19u);
    EXPECT_TRUE(json["dueDate"].is_null());
    EXPECT_EQ(json["isImage"], false);
}

TEST_F(AttachmentsTableTest, BooleansAreStoredAsOneAndZeroAndDatesDropMilliseconds)
{
    auto insert = AttachmentsCompanion::insert(QStringLiteral("a.jpg"), QStringLiteral("/tmp/a.jpg"));
    insert.isImage = true;
    // The 999 milliseconds are lost in storage: 1709602200999 reads back as second 1709602200,
    // which toJson() gives in milliseconds again as 1709602200000.
    insert.dueDate = QDateTime::fromMSecsSinceEpoch(1709602200999);
    const Attachment file = read(insertRow(db, insert));
    EXPECT_TRUE(file.isImage());
    EXPECT_EQ(db.selectOne(QStringLiteral("SELECT is_image, star_flag FROM attachments"))->values(),
              (std::vector<SqlValue>{qint64(1), qint64(0)}));
    EXPECT_EQ(file.dueDate(), QDateTime::fromSecsSinceEpoch(1709602200));
    EXPECT_EQ(file.toJson()["dueDate"], 1709602200000);
}

TEST_F(AttachmentsTableTest, APartialUpdateOfRedFlagAndUpdateTimeChangesThoseTwoColumnsOnly)
{
    auto insert = AttachmentsCompanion::insert(QStringLiteral("b.pdf"), QStringLiteral("/tmp/b.pdf"));
    insert.taskId = 3;
    insert.tags = QStringLiteral("[\"合同\"]");
    const qint64 id = insertRow(db, insert);
    const Attachment before = read(id);
    const QDateTime later = QDateTime::fromSecsSinceEpoch(1800000000);

    updateRows(db, AttachmentsCompanion{.updatedAt = later, .redFlag = true}, QStringLiteral("id = ?"), {id});
    const Attachment after = read(id);
    EXPECT_TRUE(after.redFlag());
    EXPECT_EQ(after.updatedAt(), later);
    // Comparing with the old row plus the same two changes covers the other columns too, among
    // them taskId and tags, which were set to non-default values above.
    EXPECT_EQ(after, before.copyWith({.updatedAt = later, .redFlag = true}));
}

TEST_F(AttachmentsTableTest, RowsThatDifferOnlyInOpenCountAreNotEqual)
{
    const Attachment file = read(insertRow(db, AttachmentsCompanion::insert(QStringLiteral("c"), QString())));
    EXPECT_NE(file.copyWith({.opens = 1}), file);
    // The stored count is already 0, so this copy changes nothing and stays equal.
    EXPECT_EQ(file.copyWith({.opens = 0}), file);
}

TEST(AttachmentsCompanion, CopyWithReplacesThePresentFieldsAndKeepsTheOthers)
{
    const AttachmentsCompanion local{
        .name = QStringLiteral("x"), .remoteUrl = QStringLiteral("/api/files/1"), .opens = 4};
    // Present and null differ from absent: the null remoteUrl replaces the old address, and the
    // invalid QDateTime still counts as a present lastOpenAt, while name and path, not given here,
    // keep their state from local.
    const AttachmentsCompanion merged =
        local.copyWith({.remoteUrl = ColumnValue<QString>::null(), .opens = 5, .lastOpenAt = QDateTime()});
    EXPECT_EQ(merged.name, local.name);
    EXPECT_TRUE(merged.remoteUrl.isNull());
    EXPECT_EQ(merged.opens, ColumnValue<qint64>(5));
    EXPECT_TRUE(merged.lastOpenAt.present());
    EXPECT_FALSE(merged.path.present());
    EXPECT_EQ(merged.toColumns().names(), QStringList({"name", "remote_url", "opens", "last_open_at"}));
}
