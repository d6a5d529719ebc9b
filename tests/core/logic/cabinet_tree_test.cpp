/*
 * Checks how a flat folder list becomes a tree, how parent chains are walked, and how files are
 * sorted by due date. Helpers build Folder and Attachment values through their companion rows,
 * with defaults for whatever a test does not vary. Trees are compared as text from shapeOf and
 * file groups as id lists from idsOf, so a wrong order fails as surely as a wrong member. The due
 * tests pass their own "now", which keeps them independent of the day they run.
 */
#include "core/logic/cabinet_tree.h"

#include "support/qt_printers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A parent of nullopt makes a top-level folder. Time and sort order default to 0, so folders that
// set neither tie on both and fall back to their ids; a test that cares about order must pass the
// values.
Folder folder(const QString &id, const std::optional<QString> &parent, qint64 createdAt = 0, qint64 sortOrder = 0)
{
    FoldersCompanion row = FoldersCompanion::insert(id, QStringLiteral("夹") + id, createdAt, createdAt);
    row.parentId = parent;
    row.sortOrder = sortOrder;
    row.redFlag = false;
    return FoldersTable::fromRow(row.toColumns());
}

// The expected shapes below spell this id out as "cabinet-root", so a change of kCabinetRootId
// must be carried into them.
const QString kRoot = QString::fromLatin1(kCabinetRootId);

// A file in the root folder that belongs to no task; a due of nullopt means no due date.
// Designated initializers must follow the order in which the companion declares its fields, so a
// new field has to be put in its own place in this list.
Attachment cabinetFile(qint64 id, const std::optional<QDateTime> &due, bool done = false, bool ignored = false)
{
    const QDateTime created(QDate(2026, 1, 1), QTime(9, 0));
    const AttachmentsCompanion row{.id = id,
                                   .taskId = ColumnValue<qint64>::null(),
                                   .name = QStringLiteral("文件%1.pdf").arg(id),
                                   .path = QString(),
                                   .tags = QStringLiteral("[]"),
                                   .isImage = false,
                                   .createdAt = created,
                                   .remoteUrl = ColumnValue<QString>::null(),
                                   .updatedAt = created,
                                   .moduleItemId = ColumnValue<qint64>::null(),
                                   .folderId = kRoot,
                                   .dueDate = due,
                                   .starFlag = false,
                                   .redFlag = false,
                                   .opens = 0,
                                   .lastOpenAt = ColumnValue<QDateTime>::null(),
                                   .doneFlag = done,
                                   .ignoreFlag = ignored,
                                   .dueSource = QStringLiteral("manual")};
    return AttachmentsTable::fromRow(row.toColumns());
}

// Local time in 2026, since a QDateTime built without a zone is local. The bucket tests rely on
// this: their limits are local midnights.
QDateTime at(int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

// "a[b,c[d]],e": each node's id with its children in brackets.
QString shapeOf(const std::vector<FolderNode> &nodes)
{
    QStringList parts;
    for (const FolderNode &node : nodes) {
        QString part = node.folder.id();
        if (!node.children.empty())
            part += QLatin1Char('[') + shapeOf(node.children) + QLatin1Char(']');
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

// Keeps the order of the files, so comparing the result checks sorting as well as membership.
std::vector<qint64> idsOf(const std::vector<Attachment> &files)
{
    std::vector<qint64> ids;
    for (const Attachment &file : files)
        ids.push_back(file.id());
    return ids;
}

}  // namespace

TEST(FolderForest, AnEmptyListGivesNoNodesAndTheRootAloneOneBareNode)
{
    EXPECT_TRUE(buildFolderForest({}).empty());
    const std::vector<FolderNode> forest = buildFolderForest({folder(kRoot, std::nullopt)});
    ASSERT_EQ(forest.size(), 1u);
    EXPECT_EQ(forest[0].folder.id(), kRoot);
    EXPECT_TRUE(forest[0].children.empty());
}

TEST(FolderForest, TheRootComesFirstAndFoldersOfAGoneParentJoinTheTopLevelInSiblingOrder)
{
    // The root comes first although its creation time, 100, is the latest. Under it b (10)
    // precedes a (20), and c follows its parent a. The parent "gone" is not in the list, so early
    // and late move up beside top, and the three go by time: 5, 30, 50.
    const std::vector<Folder> folders = {
        folder(QStringLiteral("late"), QStringLiteral("gone"), 50),
        folder(QStringLiteral("a"), kRoot, 20),
        folder(QStringLiteral("top"), std::nullopt, 30),
        folder(QStringLiteral("c"), QStringLiteral("a"), 1),
        folder(kRoot, std::nullopt, 100),
        folder(QStringLiteral("b"), kRoot, 10),
        folder(QStringLiteral("early"), QStringLiteral("gone"), 5),
    };
    EXPECT_EQ(shapeOf(buildFolderForest(folders)), QStringLiteral("cabinet-root[b,a[c]],early,top,late"));
}

TEST(FolderForest, SiblingsGoBySortOrderThenCreationTimeThenId)
{
    // fl-ranked is the oldest, but its sort order of 1 puts it behind the folders with 0. Among
    // those, time 7 precedes 9, and the three made at 7 go by id. Upper case sorts before lower
    // case there, so a comparison that ignores case or follows the locale could break the expected
    // order.
    const std::vector<Folder> folders = {
        folder(kRoot, std::nullopt),
        folder(QStringLiteral("fl-ranked"), kRoot, 1, 1),
        folder(QStringLiteral("fl-b"), kRoot, 7),
        folder(QStringLiteral("fl-a"), kRoot, 7),
        folder(QStringLiteral("fl-new"), kRoot, 9),
        folder(QStringLiteral("fl-B"), kRoot, 7),
    };
    EXPECT_EQ(shapeOf(buildFolderForest(folders)), QStringLiteral("cabinet-root[fl-B,fl-a,fl-b,fl-new,fl-ranked]"));
}

TEST(FolderForest, FoldersOnACycleOfParentsBelongToNoTreeAndDoNotHangTheBuild)
{
    // x, y and self do have parents in the list, so unlike folders of a missing parent they are
    // not raised to the top level. No walk down from the root reaches them either, and under-x is
    // lost along with the cycle it hangs from.
    const std::vector<Folder> folders = {
        folder(kRoot, std::nullopt),
        folder(QStringLiteral("x"), QStringLiteral("y")),
        folder(QStringLiteral("y"), QStringLiteral("x")),
        folder(QStringLiteral("under-x"), QStringLiteral("x")),
        folder(QStringLiteral("self"), QStringLiteral("self")),
        folder(QStringLiteral("kept"), kRoot),
    };
    EXPECT_EQ(shapeOf(buildFolderForest(folders)), QStringLiteral("cabinet-root[kept]"));
}

TEST(FolderForest, AListThatRepeatsAnIdAsItsOwnChildStillEnds)
{
    // Looking up children by parent id finds the second d beneath d again and again. The build has
    // to end that descent, and the result holds the id once.
    const std::vector<Folder> folders = {folder(QStringLiteral("d"), std::nullopt),
                                         folder(QStringLiteral("d"), QStringLiteral("d"))};
    EXPECT_EQ(shapeOf(buildFolderForest(folders)), QStringLiteral("d"));
}

TEST(FolderWalks, IsDescendantFollowsParentsAndEndsOnCycles)
{
    const QHash<QString, Folder> byId = indexFoldersById({
        folder(kRoot, std::nullopt),
        folder(QStringLiteral("a"), kRoot),
        folder(QStringLiteral("b"), QStringLiteral("a")),
        folder(QStringLiteral("x"), QStringLiteral("y")),
        folder(QStringLiteral("y"), QStringLiteral("x")),
        folder(QStringLiteral("orphan"), QStringLiteral("gone")),
    });
    struct Case
    {
        const char *ancestor;
        std::optional<const char *> candidate;
        bool expected;
    };
    // A folder counts as its own descendant, and ids are compared before the folder is looked up:
    // "unknown" matches itself, and "gone" is found as the parent of orphan, though neither is in
    // the index. The walk from x goes to y and back to x, so for "cabinet-root" it must notice the
    // repeat and answer false, while "x" is found from y in one step.
    const Case cases[] = {
        {"a", "a", true},
        {"a", std::nullopt, false},
        {"a", "b", true},
        {"b", "a", false},
        {"cabinet-root", "b", true},
        {"a", "unknown", false},
        {"unknown", "unknown", true},
        {"cabinet-root", "x", false},
        {"x", "y", true},
        {"a", "x", false},
        {"gone", "orphan", true},
    };
    for (const Case &c : cases) {
        // Converted by hand so that no candidate stays nullopt and does not turn into an empty id.
        const std::optional<QString> candidate =
            c.candidate ? std::optional<QString>(QString::fromLatin1(*c.candidate)) : std::nullopt;
        EXPECT_EQ(isDescendant(QString::fromLatin1(c.ancestor), byId, candidate), c.expected)
            << c.ancestor << " / " << c.candidate.value_or("(none)");
    }
}

TEST(FolderWalks, ASubtreeHoldsEveryFolderWhoseChainReachesItsRootInListOrder)
{
    const std::vector<Folder> folders = {
        folder(QStringLiteral("b"), QStringLiteral("a")),
        folder(QStringLiteral("x"), QStringLiteral("y")),
        folder(kRoot, std::nullopt),
        folder(QStringLiteral("y"), QStringLiteral("x")),
        folder(QStringLiteral("orphan"), QStringLiteral("gone")),
        folder(QStringLiteral("a"), kRoot),
        folder(QStringLiteral("below-orphan"), QStringLiteral("orphan")),
    };
    // Results keep the order of the input list, not tree order: b comes before the root and before
    // its own parent a.
    EXPECT_EQ(collectSubtreeIds(kRoot, folders), (QStringList{QStringLiteral("b"), kRoot, QStringLiteral("a")}));
    EXPECT_EQ(collectSubtreeIds(QStringLiteral("a"), folders), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(collectSubtreeIds(QStringLiteral("b"), folders), QStringList{QStringLiteral("b")});
    // "gone" has no folder of its own, so it is absent from the result, but the chains of orphan
    // and below-orphan both end at it.
    EXPECT_EQ(collectSubtreeIds(QStringLiteral("gone"), folders),
              (QStringList{QStringLiteral("orphan"), QStringLiteral("below-orphan")}));
    // On a cycle both members reach x: x is the root asked for, and y has it as parent.
    EXPECT_EQ(collectSubtreeIds(QStringLiteral("x"), folders), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_TRUE(collectSubtreeIds(QStringLiteral("nobody"), folders).isEmpty());
}

TEST(FolderIds, ANewIdIsTheMillisecondAndARandomNumberInBase36)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1773280800123);
    const QString first = newFolderId(now);
    // Eight base-36 digits hold values below 36^8, about 2.82 million million, which covers
    // milliseconds until 2059. The random part is not padded, so its length varies; 2^24 is
    // 16,777,216 and lies below 36^5, hence at most five digits.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^fl-([0-9a-z]{8})-([0-9a-z]{1,5})$")).match(first);
    ASSERT_TRUE(match.hasMatch()) << first.toStdString();
    EXPECT_EQ(match.captured(1).toLongLong(nullptr, 36), now.toMSecsSinceEpoch());
    EXPECT_LT(match.captured(2).toLongLong(nullptr, 36), 1 << 24);

    // The same "now" gives the same middle part, so only the random number tells the two ids
    // apart. If both draws came out equal, the last check would fail.
    const QString second = newFolderId(now);
    EXPECT_TRUE(second.startsWith(QStringLiteral("fl-") + match.captured(1) + QLatin1Char('-')));
    EXPECT_NE(second, first);
}

TEST(CabinetDue, BucketsChangeAtLocalMidnight)
{
    struct Case
    {
        const char *name;
        QDateTime now;
        std::optional<QDateTime> due;
        bool done;
        bool ignored;
        std::optional<CabinetDueBucket> expected;
    };
    const QDateTime morning = at(3, 12, 10);
    // With "now" on 12 March, overdue ends just before 00:00 that day, and soon runs from there up
    // to, but not including, 00:00 on 16 March. The hour of "now" does not move these limits, as
    // the rows at 00:00 and 23:59:59 show. From 29 March the end is 00:00 on 2 April, so 1 April
    // at 18:00 is still soon. Done and ignored files get no bucket, however late they are.
    const Case cases[] = {
        {"a second before today is overdue", morning, at(3, 11, 23, 59, 59), false, false, CabinetDueBucket::overdue},
        {"today's midnight is soon", morning, at(3, 12), false, false, CabinetDueBucket::soon},
        {"the end of the third day ahead is soon", morning, at(3, 15, 23, 59, 59), false, false, CabinetDueBucket::soon},
        {"the fourth day ahead has no bucket", morning, at(3, 16), false, false, std::nullopt},
        {"no due date has no bucket", morning, std::nullopt, false, false, std::nullopt},
        {"done last week has no bucket", morning, at(3, 5), true, false, std::nullopt},
        {"ignored last week has no bucket", morning, at(3, 5), false, true, std::nullopt},
        {"at midnight, yesterday's end is overdue", at(3, 12), at(3, 11, 23, 59, 59), false, false,
         CabinetDueBucket::overdue},
        {"at midnight, the moment itself is soon", at(3, 12), at(3, 12), false, false, CabinetDueBucket::soon},
        {"late at night, this morning is still soon", at(3, 12, 23, 59, 59), at(3, 12, 0, 0, 1), false, false,
         CabinetDueBucket::soon},
        {"late at night, the fourth day ahead has no bucket", at(3, 12, 23, 59, 59), at(3, 16), false, false,
         std::nullopt},
        {"across a month end, the third day ahead is soon", at(3, 29, 8), at(4, 1, 18), false, false,
         CabinetDueBucket::soon},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(cabinetDueBucketOf(cabinetFile(1, c.due, c.done, c.ignored), c.now), c.expected) << c.name;
    }
}

TEST(CabinetDue, GroupsHoldEachBucketsFilesInDueDateOrder)
{
    // On 12 March at 10:00, files 5 (1 March) and 2 (10 March) are overdue. File 4 was due at
    // 08:00 today and still counts as soon, ahead of file 1. File 3 has no date, 6 is done and 7
    // lies too far ahead, so these three appear in neither group.
    const std::vector<Attachment> files = {
        cabinetFile(1, at(3, 14, 9)),
        cabinetFile(2, at(3, 10, 17)),
        cabinetFile(3, std::nullopt),
        cabinetFile(4, at(3, 12, 8)),
        cabinetFile(5, at(3, 1, 12)),
        cabinetFile(6, at(2, 1), true),
        cabinetFile(7, at(4, 30)),
    };
    const CabinetDueGroups groups = buildCabinetDueGroups(files, at(3, 12, 10));
    EXPECT_EQ(idsOf(groups.overdue), (std::vector<qint64>{5, 2}));
    EXPECT_EQ(idsOf(groups.soon), (std::vector<qint64>{4, 1}));
    EXPECT_FALSE(groups.isEmpty());

    // isEmpty speaks of the groups, not the input: two files without a due date still leave it
    // true.
    const CabinetDueGroups none =
        buildCabinetDueGroups({cabinetFile(8, std::nullopt), cabinetFile(9, std::nullopt)}, at(3, 12, 10));
    EXPECT_TRUE(none.overdue.empty());
    EXPECT_TRUE(none.soon.empty());
    EXPECT_TRUE(none.isEmpty());
}
