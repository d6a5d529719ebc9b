/*
 * Checks how folders and files find their place in the cabinet tree: the chain from the root to a
 * folder, its text, the folder in which a file is listed, and the counts per folder. Folders refer
 * to their parent by id, so the path functions work on an index that indexFoldersById makes from
 * the rows. Rows may name a parent or folder that does not exist, or form a loop, and the lookups
 * must still end with a usable answer. The counts take the plain rows and need no index.
 */
#include "core/files/cabinet_folders.h"

#include "cabinet_rows.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

const QString kRootFolder = QString::fromLatin1(kCabinetRootId);

QStringList folderIdsOf(const std::vector<Folder> &folders)
{
    QStringList ids;
    for (const Folder &folder : folders)
        ids.append(folder.id());
    return ids;
}

}  // namespace

TEST(CabinetFolders, PathChainsStopAtUnknownParentsAndLoops)
{
    // Besides a proper line from the root through a and b to c, there is a folder whose parent is
    // missing and a pair, x and y, that are each other's parent.
    const std::vector<Folder> folders{
        folderRow(kRootFolder, std::nullopt, u8("文件柜")),
        folderRow("a", kRootFolder, u8("合同")),
        folderRow("b", QStringLiteral("a"), u8("二〇二六")),
        folderRow("c", QStringLiteral("b"), u8("三月")),
        folderRow("orphan", QStringLiteral("missing"), u8("孤儿")),
        folderRow("x", QStringLiteral("y"), QStringLiteral("X")),
        folderRow("y", QStringLiteral("x"), QStringLiteral("Y")),
    };
    const QHash<QString, Folder> byId = indexFoldersById(folders);
    struct Case
    {
        QString id;
        QStringList expected;
    };
    // Chains run from the top down and end with the folder asked for. From x the walk goes up to
    // y, meets x again and stops, which gives y, x. The orphan stands alone without the root, and
    // an unknown id gives an empty chain.
    const Case cases[] = {
        {kRootFolder, {kRootFolder}},
        {"c", {kRootFolder, "a", "b", "c"}},
        {"orphan", {"orphan"}},
        {"x", {"y", "x"}},
        {"nothing", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(folderIdsOf(pathChainOf(c.id, byId)), c.expected) << c.id.toStdString();
    EXPECT_EQ(folderPathText(QStringLiteral("c"), byId), u8("文件柜 / 合同 / 二〇二六 / 三月"));
    EXPECT_EQ(folderPathText(QStringLiteral("nothing"), byId), QString());
}

TEST(CabinetFolders, ThePathOfAFolderFortyThousandLevelsDownRunsFromTheRoot)
{
    // Deep enough that a walk calling itself once per level would need 40,000 nested calls and
    // could exhaust the stack.
    constexpr int kDepth = 40'000;
    std::vector<Folder> folders{folderRow(kRootFolder, std::nullopt, u8("文件柜"))};
    // Folder d0 hangs under the root and each later one under the folder before it, so the tree is
    // a single line.
    for (int i = 0; i < kDepth; ++i)
        folders.push_back(folderRow(QStringLiteral("d%1").arg(i),
                                    i == 0 ? kRootFolder : QStringLiteral("d%1").arg(i - 1),
                                    QStringLiteral("%1").arg(i)));
    const std::vector<Folder> chain = pathChainOf(QStringLiteral("d%1").arg(kDepth - 1), indexFoldersById(folders));
    // The root adds one to the depth. The size is asserted first because front, back and the index
    // below are undefined on a vector too short for them.
    ASSERT_EQ(chain.size(), std::size_t(kDepth) + 1);
    EXPECT_EQ(chain.front().id(), kRootFolder);
    EXPECT_EQ(chain[1].id(), QStringLiteral("d0"));
    EXPECT_EQ(chain.back().id(), QStringLiteral("d%1").arg(kDepth - 1));
}

TEST(CabinetFolders, FilesWithoutAKnownFolderListInTheRoot)
{
    // The root has a name other than the built-in 文件柜, so the paths below show that the text comes
    // from the folder row.
    const std::vector<Folder> folders{folderRow(kRootFolder, std::nullopt, u8("我的文件柜")),
                                      folderRow("a", kRootFolder, u8("合同"))};
    const QHash<QString, Folder> byId = indexFoldersById(folders);
    struct Case
    {
        ColumnValue<QString> folderId;
        QString listing;
        QString pathText;
    };
    // A null, an empty and an unknown folder id all list the file in the root, so a file whose
    // folder was deleted stays reachable.
    const Case cases[] = {
        {QStringLiteral("a"), "a", u8("我的文件柜 / 合同")},
        {ColumnValue<QString>::null(), kRootFolder, u8("我的文件柜")},
        {QString(), kRootFolder, u8("我的文件柜")},
        {QStringLiteral("deleted"), kRootFolder, u8("我的文件柜")},
    };
    for (const Case &c : cases) {
        const Attachment file = cabinetFileRow(1, QStringLiteral("f.pdf"), {.folderId = c.folderId});
        EXPECT_EQ(listingFolderOf(file, byId), c.listing);
        EXPECT_EQ(fileFolderPathText(file, byId), c.pathText);
    }
    // With no folders indexed there is no root row to take a name from, and the built-in name is
    // used.
    EXPECT_EQ(fileFolderPathText(cabinetFileRow(1, QStringLiteral("f")), {}), u8("文件柜"));
}

TEST(CabinetFolders, DirectCountsLeaveDeeperFoldersOut)
{
    const std::vector<Folder> folders{folderRow(kRootFolder, std::nullopt, u8("文件柜")),
                                      folderRow("a", kRootFolder, "A"), folderRow("b", QStringLiteral("a"), "B"),
                                      folderRow("c", QStringLiteral("a"), "C")};
    const std::vector<Attachment> files{cabinetFileRow(1, "1", {.folderId = QStringLiteral("b")}),
                                        cabinetFileRow(2, "2", {.folderId = QStringLiteral("b")}),
                                        cabinetFileRow(3, "3", {.folderId = QStringLiteral("a")}),
                                        cabinetFileRow(4, "4", {.folderId = ColumnValue<QString>::null()})};
    // The two files in b do not add to the count of a, its parent. QHash::value gives 0 for a
    // missing key, so a folder without files may be absent from the result.
    const QHash<QString, int> fileCounts = directFileCounts(files);
    EXPECT_EQ(fileCounts.value("a"), 1);
    EXPECT_EQ(fileCounts.value("b"), 2);
    EXPECT_EQ(fileCounts.value("c"), 0);
    const QHash<QString, int> childCounts = childFolderCounts(folders);
    // The root counts a alone; b and c belong to a and are counted there.
    EXPECT_EQ(childCounts.value(kRootFolder), 1);
    EXPECT_EQ(childCounts.value("a"), 2);
    EXPECT_EQ(childCounts.value("b"), 0);
}
