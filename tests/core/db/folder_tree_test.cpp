/*
 * Checks how a flat list of folders becomes a forest and how ids are looked up, walked and
 * collected through parent links. The cases are built in memory by small helpers, without a
 * database, and most forests are compared as one bracketed string. Missing parents, loops of
 * parents and repeated ids are included because the functions must end and give a defined result
 * for them. A chain of 40,000 levels puts the same functions, and the copying, comparing and
 * releasing of nodes, under extreme depth. The last test covers the format of new folder ids.
 */
#include "core/db/folder_tree.h"

#include "support/qt_printers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Builds a Folder the way a stored row is read, through the companion's columns and fromRow. The
// parent, sort order and red flag are set by hand because no database is there to supply what
// insert leaves out.
Folder folder(const QString &id, const std::optional<QString> &parent, qint64 createdAt = 0, qint64 sortOrder = 0)
{
    FoldersCompanion row = FoldersCompanion::insert(id, QStringLiteral("夹") + id, createdAt, createdAt);
    row.parentId = parent;
    row.sortOrder = sortOrder;
    row.redFlag = false;
    return FoldersTable::fromRow(row.toColumns());
}

const QString kRoot = QString::fromLatin1(kCabinetRootId);

// "a[b,c[d]],e": each node's id with its children in brackets.
QString shapeOf(const std::vector<FolderNode> &nodes)
{
    // Recurses once per level, so it suits the small forests; the deep chain is checked through
    // walkFolderForest instead.
    QStringList parts;
    for (const FolderNode &node : nodes) {
        QString part = node.folder.id();
        if (!node.children.empty())
            part += QLatin1Char('[') + shapeOf(node.children) + QLatin1Char(']');
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

// The root and a chain of folders d0 .. d(depth-1), each inside the one before; with `loop`
// the first one's parent is the last one instead of the root.
std::vector<Folder> folderChain(int depth, bool loop = false)
{
    std::vector<Folder> folders{folder(kRoot, std::nullopt)};
    folders.reserve(std::size_t(depth) + 1);
    // With depth 3 the parents are root, d0, d1 for d0, d1, d2. With loop set, d0 gets d2 as its
    // parent, and the root is left with no children.
    for (int i = 0; i < depth; ++i) {
        const QString parent =
            i == 0 ? (loop ? QStringLiteral("d%1").arg(depth - 1) : kRoot) : QStringLiteral("d%1").arg(i - 1);
        folders.push_back(folder(QStringLiteral("d%1").arg(i), parent));
    }
    return folders;
}

// Deep enough that code using a stack frame per level, including a plain recursive destructor of
// nested nodes, could run out of stack.
constexpr int kDeepChain = 40'000;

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
    // The root leads although its creation time of 100 is the latest. Below it b (10) precedes a
    // (20). The remaining top level mixes the true top folder with the two whose parent is absent,
    // by time: early (5), top (30), late (50).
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
    // The ranked folder is the oldest, yet its sort order of 1 puts it last. Three folders tie at
    // time 7 and fall back to the id, where the capital B sorts before the lower-case letters;
    // fl-new follows with time 9.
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
    // The parents of x, y, under-x and self are all in the list, so none of these folders counts
    // as an orphan, and none can be reached from the top level either.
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
    // Looking up the children of d finds a second d, whose own children would be d again. The
    // result keeps a single bare node.
    const std::vector<Folder> folders = {folder(QStringLiteral("d"), std::nullopt),
                                         folder(QStringLiteral("d"), QStringLiteral("d"))};
    EXPECT_EQ(shapeOf(buildFolderForest(folders)), QStringLiteral("d"));
}

TEST(FolderForest, AChainFortyThousandLevelsDeepIsBuiltWalkedCopiedComparedAndLetGo)
{
    const std::vector<Folder> folders = folderChain(kDeepChain);
    std::vector<FolderNode> forest = buildFolderForest(folders);
    int nodes = 0;
    int deepest = -1;
    // The root is at depth 0, d0 at 1 and the last folder at 40,000. So nodes at depths below
    // kDeepChain have one child and the last has none, and the total is one more than the chain
    // length.
    walkFolderForest(forest, [&](const FolderNode &node, int depth) {
        ++nodes;
        deepest = std::max(deepest, depth);
        EXPECT_EQ(node.children.size(), depth < kDeepChain ? 1u : 0u);
        return true;
    });
    EXPECT_EQ(nodes, kDeepChain + 1);
    EXPECT_EQ(deepest, kDeepChain);
    const FolderNode *bottom = findFolderNode(forest, QStringLiteral("d%1").arg(kDeepChain - 1));
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(bottom->children.empty());

    const std::vector<FolderNode> copy = forest;
    EXPECT_EQ(copy, forest);
    std::vector<Folder> renamed = folders;
    // The replacement equals the old last folder in everything but the name, so the comparison has
    // to reach the deepest node to find the difference.
    FoldersCompanion last = FoldersCompanion::insert(renamed.back().id(), QStringLiteral("改名"), 0, 0);
    last.parentId = renamed.back().parentId();
    last.sortOrder = 0;
    last.redFlag = false;
    renamed.back() = FoldersTable::fromRow(last.toColumns());
    EXPECT_FALSE(buildFolderForest(renamed) == forest);
    // Assigning over a filled forest also releases its old nodes, at full depth.
    forest = copy;
    EXPECT_EQ(forest, copy);
}

TEST(FolderWalks, SubtreesOfAFortyThousandLevelChainAndOfALoopAreCollectedWhole)
{
    const std::vector<Folder> chain = folderChain(kDeepChain);
    const QStringList all = collectSubtreeIds(QStringLiteral("d0"), chain);
    ASSERT_EQ(all.size(), kDeepChain);
    EXPECT_EQ(all.front(), QStringLiteral("d0"));
    EXPECT_EQ(all.back(), QStringLiteral("d%1").arg(kDeepChain - 1));
    // The subtree of d20000 runs from d20000 to d39999, which is 20,000 folders, the start
    // included.
    EXPECT_EQ(collectSubtreeIds(QStringLiteral("d%1").arg(kDeepChain / 2), chain).size(), kDeepChain / 2);
    const QHash<QString, Folder> byId = indexFoldersById(chain);
    EXPECT_TRUE(isDescendant(kRoot, byId, QStringLiteral("d%1").arg(kDeepChain - 1)));

    // Every folder of a loop of parents lies below each of them; the walks end.
    const std::vector<Folder> loop = folderChain(kDeepChain, true);
    EXPECT_EQ(collectSubtreeIds(QStringLiteral("d7"), loop).size(), kDeepChain);
    EXPECT_EQ(collectSubtreeIds(kRoot, loop), QStringList{kRoot});
    // The parents of d7 lead round the loop and never to the root, so the walk must stop by itself
    // and answer false.
    EXPECT_FALSE(isDescendant(kRoot, indexFoldersById(loop), QStringLiteral("d7")));
    EXPECT_EQ(buildFolderForest(loop).size(), 1u);
}

TEST(FolderWalks, AFolderIsFoundDepthFirstAndAnUnknownIdGivesNothing)
{
    const std::vector<FolderNode> forest = buildFolderForest(
        {folder(kRoot, std::nullopt), folder(QStringLiteral("a"), kRoot),
         folder(QStringLiteral("b"), QStringLiteral("a")), folder(QStringLiteral("top"), std::nullopt)});
    const FolderNode *node = findFolderNode(forest, QStringLiteral("b"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->folder.name(), QStringLiteral("夹b"));
    EXPECT_EQ(findFolderNode(forest, QStringLiteral("zz")), nullptr);
    QStringList visited;
    // Returning false at a skips what lies below it, so b is not visited, but the walk goes on to
    // the next top-level folder.
    walkFolderForest(forest, [&](const FolderNode &n, int depth) {
        visited << QStringLiteral("%1@%2").arg(n.folder.id()).arg(depth);
        return n.folder.id() != QStringLiteral("a");
    });
    EXPECT_EQ(visited, (QStringList{QStringLiteral("cabinet-root@0"), QStringLiteral("a@1"), QStringLiteral("top@0")}));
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
    // A folder counts as its own descendant, and equal ids match even when no such folder is
    // known. The parent id is compared before it is looked up, so orphan lies below gone although
    // gone is not in the index. From x the walk goes to y and back to x, and has to end there.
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
        const std::optional<QString> candidate =
            c.candidate ? std::optional<QString>(QString::fromLatin1(*c.candidate)) : std::nullopt;
        EXPECT_EQ(isDescendant(QString::fromLatin1(c.ancestor), byId, candidate), c.expected)
            << c.ancestor << " / " << c.candidate.value_or("(none)");
    }
}

TEST(FolderWalks, ASubtreeHoldsEveryFolderWhoseChainReachesItsRootInListOrder)
{
    // The child b stands before its parent a and before the root, so a single pass that expects
    // parents first would miss it. The results keep this order, not the order of depth.
    const std::vector<Folder> folders = {
        folder(QStringLiteral("b"), QStringLiteral("a")),
        folder(QStringLiteral("x"), QStringLiteral("y")),
        folder(kRoot, std::nullopt),
        folder(QStringLiteral("y"), QStringLiteral("x")),
        folder(QStringLiteral("orphan"), QStringLiteral("gone")),
        folder(QStringLiteral("a"), kRoot),
        folder(QStringLiteral("below-orphan"), QStringLiteral("orphan")),
    };
    EXPECT_EQ(collectSubtreeIds(kRoot, folders), (QStringList{QStringLiteral("b"), kRoot, QStringLiteral("a")}));
    EXPECT_EQ(collectSubtreeIds(QStringLiteral("a"), folders), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(collectSubtreeIds(QStringLiteral("b"), folders), QStringList{QStringLiteral("b")});
    // An absent start folder is not listed itself, but the folders whose chain ends at its id
    // still are.
    EXPECT_EQ(collectSubtreeIds(QStringLiteral("gone"), folders),
              (QStringList{QStringLiteral("orphan"), QStringLiteral("below-orphan")}));
    EXPECT_EQ(collectSubtreeIds(QStringLiteral("x"), folders), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_TRUE(collectSubtreeIds(QStringLiteral("nobody"), folders).isEmpty());
}

TEST(FolderIds, ANewIdIsTheMillisecondAndARandomNumberInBase36)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1773280800123);
    const QString first = newFolderId(now);
    // The time 1773280800123 lies between 36^7 and 36^8, so it takes exactly eight base 36 digits.
    // A number below 2^24, or 16,777,216, takes at most five.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^fl-([0-9a-z]{8})-([0-9a-z]{1,5})$")).match(first);
    ASSERT_TRUE(match.hasMatch()) << first.toStdString();
    EXPECT_EQ(match.captured(1).toLongLong(nullptr, 36), now.toMSecsSinceEpoch());
    EXPECT_LT(match.captured(2).toLongLong(nullptr, 36), 1 << 24);

    const QString second = newFolderId(now);
    EXPECT_TRUE(second.startsWith(QStringLiteral("fl-") + match.captured(1) + QLatin1Char('-')));
    // Within one millisecond the time part is the same, so the random part alone tells the ids
    // apart.
    EXPECT_NE(second, first);
}
