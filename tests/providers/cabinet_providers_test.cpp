#include "cabinet_providers_fixture.h"
#include "support/utf8_text.h"

#include "core/db/cabinet_dao.h"

TEST_F(CabinetProvidersTest, TheRootListsFilesWithoutAKnownFolderAndTheTreeFollowsTheFolders)
{
    CabinetDao &dao = db.cabinetDao();
    const QString contracts = waitFor(dao.createFolder(u8("合同"), kRoot));
    const qint64 inRoot = addFile(QStringLiteral("a.pdf"), std::nullopt);
    const qint64 inContracts = addFile(QStringLiteral("b.pdf"), contracts);
    const qint64 lost = addFile(QStringLiteral("c.pdf"), QStringLiteral("fl-gone"));

    StreamLease<std::vector<Attachment>> rootLease = container->cabinet().folderFilesProvider(kRoot);
    StreamLease<std::vector<Attachment>> folderLease = container->cabinet().folderFilesProvider(contracts);
    StreamProvider<std::vector<Attachment>> &root = *rootLease;
    StreamProvider<std::vector<Attachment>> &folder = *folderLease;
    ComputedProvider<std::vector<FolderNode>> &tree = container->cabinet().folderTreeProvider();
    ComputedProvider<std::optional<Folder>> &rootRow = container->cabinet().cabinetRootFolderProvider();
    ASSERT_TRUE(spinUntil(
        [&] { return root.hasValue() && folder.hasValue() && container->cabinet().foldersProvider().hasValue(); }));

    std::vector<qint64> rootIds = idsOf(*root.latest());
    std::sort(rootIds.begin(), rootIds.end());
    EXPECT_EQ(rootIds, (std::vector<qint64>{inRoot, lost}));
    EXPECT_EQ(idsOf(*folder.latest()), std::vector<qint64>{inContracts});
    ASSERT_TRUE(rootRow.value().has_value());
    EXPECT_EQ(rootRow.value()->name(), u8("文件柜"));
    ASSERT_EQ(tree.value().size(), 1u);
    ASSERT_EQ(tree.value().front().children.size(), 1u);
    EXPECT_EQ(tree.value().front().children.front().folder.id(), contracts);
    EXPECT_EQ(container->cabinet().folderFilesProvider(kRoot).get(), &root);

    // A move reaches both folders' lists and the tree after a new folder.
    ASSERT_TRUE(waitFor(dao.moveFile(inRoot, contracts)));
    const QString sub = waitFor(dao.createFolder(u8("子"), contracts));
    ASSERT_TRUE(spinUntil([&] { return folder.latest()->size() == 2 && root.latest()->size() == 1; }));
    ASSERT_TRUE(spinUntil([&] { return !tree.value().front().children.front().children.empty(); }));
    EXPECT_EQ(tree.value().front().children.front().children.front().folder.id(), sub);

    StreamLease<std::optional<Folder>> byId = container->cabinet().folderByIdProvider(sub);
    ASSERT_TRUE(spinUntil([&] { return byId->hasValue(); }));
    EXPECT_EQ((*byId->latest())->name(), u8("子"));
}

TEST_F(CabinetProvidersTest, DueGroupsAndStarredFilesFollowTheCabinetFiles)
{
    CabinetDao &dao = db.cabinetDao();
    const qint64 overdue = addFile(QStringLiteral("late.pdf"), std::nullopt, kNow.addDays(-2));
    const qint64 soon = addFile(QStringLiteral("soon.pdf"), std::nullopt, kNow.addDays(1));
    addFile(QStringLiteral("later.pdf"), std::nullopt, kNow.addDays(10));
    const qint64 plain = addFile(QStringLiteral("plain.pdf"), std::nullopt);

    ComputedProvider<CabinetDueGroups> &due = container->cabinet().dueCabinetFilesProvider();
    ComputedProvider<std::vector<Attachment>> &starred = container->cabinet().starredCabinetFilesProvider();
    ASSERT_TRUE(spinUntil([&] { return container->cabinet().cabinetFilesProvider().hasValue(); }));
    EXPECT_EQ(idsOf(due.value().overdue), std::vector<qint64>{overdue});
    EXPECT_EQ(idsOf(due.value().soon), std::vector<qint64>{soon});
    EXPECT_TRUE(starred.value().empty());

    waitFor(dao.setFileDone(overdue, true));
    waitFor(dao.toggleStar(plain));
    waitFor(dao.toggleStar(soon));
    waitFor(dao.recordOpen(plain));
    ASSERT_TRUE(spinUntil([&] { return due.value().overdue.empty() && starred.value().size() == 2; }));
    EXPECT_EQ(idsOf(starred.value()), (std::vector<qint64>{plain, soon}));
}
