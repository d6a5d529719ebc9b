// The desktop file manager's state classes driven without a window: the tree, the list pane,
// the actions with their toasts and the menu's place (the detail pane's and the dialogs' in
// detail/ and dialogs/).
#include "fm_state_fixture.h"
#include "support/utf8_text.h"

#include "core/backup/backup_fixture.h"
#include "core/backup/backup_service.h"
#include "pages/cabinet/phone/cabinet_folder_sheet_state.h"
#include "pages/cabinet/phone/cabinet_view_state.h"

#include "core/db/deleted_records_table.h"
#include "core/devices/share_in_controller.h"
#include "core/devices/share_in_store.h"
#include "pages/cabinet/desktop/file_manager_desktop_state.h"
#include "pages/cabinet/desktop/fm_context_menu.h"
#include "pages/cabinet/desktop/fm_file_drop_state.h"
#include "pages/cabinet/desktop/fm_file_actions.h"
#include "pages/cabinet/desktop/dialogs/fm_move_dialog_state.h"
#include "pages/cabinet/desktop/fm_view_state.h"
#include "support/qt_printers.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QStringList treeIds(const FileManagerDesktopState &state)
{
    QStringList ids;
    for (const FmTreeLine &line : const_cast<FileManagerDesktopState &>(state).tree()->lines())
        ids << line.id;
    return ids;
}

const FmTreeLine *treeLine(FileManagerDesktopState &state, const QString &id)
{
    for (const FmTreeLine &line : state.tree()->lines()) {
        if (line.id == id)
            return &line;
    }
    return nullptr;
}

std::vector<qint64> fileIds(FileManagerDesktopState &state)
{
    std::vector<qint64> ids;
    for (const FmFileLine &line : state.files()->lines())
        ids.push_back(line.id);
    return ids;
}

}  // namespace

TEST_F(FmStateTest, AFreshCabinetShowsTheRootAloneSelectedAndEmpty)
{
    ASSERT_EQ(treeIds(state), QStringList{kRoot});
    const FmTreeLine *root = treeLine(state, kRoot);
    EXPECT_EQ(root->glyph, u8("🗄️"));
    EXPECT_EQ(root->name, u8("文件柜"));
    EXPECT_TRUE(root->expanded);
    EXPECT_EQ(state.selectedFolderId(), kRoot);
    EXPECT_EQ(state.selectedFileId(), -1);
    EXPECT_EQ(state.breadcrumb().size(), 1);
    EXPECT_TRUE(state.areaEmpty());
    EXPECT_FALSE(state.filterActive());
    EXPECT_EQ(state.viewMode(), QStringLiteral("basic"));
    EXPECT_EQ(state.sortLabel(), u8("名称"));
    EXPECT_EQ(state.dueCount(), 0);
    const QVariantList chips = state.tagChips();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_TRUE(chips.front().toMap().value("selected").toBool());
    EXPECT_EQ(chips.back().toMap().value("label").toString(), u8("＋ 标签"));
}

TEST_F(FmStateTest, TreeGlyphsCountsAndSelectionExpandTheAncestorsOnly)
{
    const QString withFiles = addFolder(u8("合同"), kRoot);
    const QString empty = addFolder(u8("空"), kRoot);
    const QString a = addFolder("A", kRoot);
    const QString b = addFolder("B", a);
    const QString c = addFolder("C", b);
    addFolder("D", c);
    addFile("x.pdf", withFiles);
    addFile("y.pdf", withFiles);
    addFile("lost.pdf", QStringLiteral("fl-gone"));
    ASSERT_TRUE(spinUntil([&] {
        return treeLine(state, a) && treeLine(state, withFiles)->count == 2 && treeLine(state, kRoot)->count == 4;
    }));

    EXPECT_EQ(treeLine(state, withFiles)->glyph, u8("📁"));
    EXPECT_FALSE(treeLine(state, withFiles)->hasChildren);
    EXPECT_EQ(treeLine(state, empty)->glyph, u8("📂"));
    EXPECT_EQ(treeLine(state, empty)->count, 0);
    // Four child folders and the file of an unknown folder.
    EXPECT_EQ(treeLine(state, kRoot)->count, 4);
    EXPECT_EQ(treeLine(state, b), nullptr);

    state.selectFolder(c);
    EXPECT_EQ(state.selectedFolderId(), c);
    EXPECT_EQ(FmViewState::of(*container).fmExpandedFoldersProvider().value(), (QSet<QString>{kRoot, a, b}));
    ASSERT_NE(treeLine(state, c), nullptr);
    EXPECT_FALSE(treeLine(state, c)->expanded);
    EXPECT_EQ(state.breadcrumb().size(), 4);
    EXPECT_EQ(state.selectedFolderName(), "C");

    // A tap on a folder with children opens it as well as selecting it; a second tap closes it.
    state.tapTreeNode(c);
    EXPECT_TRUE(treeLine(state, c)->expanded);
    state.tapTreeNode(c);
    EXPECT_FALSE(treeLine(state, c)->expanded);
    EXPECT_EQ(state.selectedFolderId(), c);
}

TEST_F(FmStateTest, TheListFollowsSearchTagsAndShowsRedSubfoldersFirst)
{
    const QString plain = addFolder(u8("普通"), kRoot);
    const QString red = addFolder(u8("重要"), kRoot);
    waitFor(cabinet().toggleFolderRed(red));
    addFolder(u8("子"), red);
    addFile("in-red.pdf", red);
    const qint64 basis = addFile(u8("请示.docx"), std::nullopt);
    waitFor(db.taskDao().updateAttachmentTags(basis, {u8("依据")}));
    const qint64 other = addFile(u8("Budget.XLSX"), std::nullopt);
    waitFor(db.taskDao().addCabinetTag(u8("依据")));
    ASSERT_TRUE(spinUntil(
        [&] { return state.fileCount() == 2 && state.subfolderCount() == 2 && state.tagChips().size() == 3; }));

    ASSERT_EQ(state.subfolders()->lines().size(), 2);
    const FmFolderCardLine &first = state.subfolders()->lines().front();
    EXPECT_EQ(first.id, red);
    EXPECT_EQ(first.summary, u8("1 个子文件夹 · 1 个文件"));
    EXPECT_EQ(state.subfolders()->lines().back().id, plain);
    EXPECT_EQ(state.subfolders()->lines().back().summary, u8("空文件夹"));
    EXPECT_EQ(state.subfolders()->lines().back().glyph, u8("📂"));

    const FmFileLine &budget = state.files()->lines().front();
    EXPECT_EQ(budget.id, other);
    EXPECT_EQ(budget.typeLabel, "XLSX");
    EXPECT_EQ(budget.category, u8("Excel 表格"));
    EXPECT_EQ(budget.sizeText, u8("—"));
    EXPECT_EQ(budget.lastOpenText, u8("—"));

    state.setSearchQuery(QStringLiteral("   "));
    EXPECT_EQ(fileIds(state).size(), 2u);
    state.setSearchQuery(QStringLiteral("BUDGET"));
    EXPECT_EQ(fileIds(state), std::vector<qint64>{other});
    EXPECT_TRUE(state.filterActive());
    state.setSearchQuery(QStringLiteral("nothing"));
    EXPECT_EQ(state.fileCount(), 0);
    EXPECT_FALSE(state.areaEmpty());  // the subfolders still stand
    state.setSearchQuery(QString());

    state.tapChip(u8("依据"));
    EXPECT_EQ(state.tagFilter(), u8("依据"));
    EXPECT_EQ(fileIds(state), std::vector<qint64>{basis});
    EXPECT_EQ(state.files()->lines().front().tags, QStringList{u8("依据")});
    state.tapChip(u8("依据"));
    EXPECT_EQ(state.tagFilter(), QString());
    state.tapChip(u8("依据"));
    state.tapChip(u8("全部"));
    EXPECT_EQ(state.tagFilter(), QString());

    // Removing the tag that filters clears the filter first.
    state.tapChip(u8("依据"));
    actions.removeTag(u8("依据"));
    EXPECT_EQ(state.tagFilter(), QString());
    ASSERT_TRUE(spinUntil([&] { return state.tagChips().size() == 2; }));
}

TEST_F(FmStateTest, LocatingAFileSelectsItsFolderOrTheRootThenTheFile)
{
    const QString a = addFolder("A", kRoot);
    const QString b = addFolder("B", a);
    const QString c = addFolder("C", b);
    const qint64 deep = addFile("deep.pdf", c, {.dueDate = kNow.addDays(1)});
    const qint64 lost = addFile("lost.pdf", QStringLiteral("fl-gone"), {.dueDate = kNow.addDays(-1)});
    ASSERT_TRUE(spinUntil([&] { return state.dueCount() == 2; }));
    const QList<FmDueLine> &due = state.due()->lines();
    ASSERT_EQ(due.size(), 4);
    EXPECT_EQ(due[0].title, u8("🔴 已到期（1）"));
    EXPECT_EQ(due[1].file.dueText, u8("已超期 1 天"));
    EXPECT_EQ(due[2].title, u8("🟠 即将到期 · 3 天内（1）"));

    state.locateFile(double(deep));
    EXPECT_EQ(state.selectedFolderId(), c);
    EXPECT_EQ(state.selectedFileId(), double(deep));
    EXPECT_EQ(FmViewState::of(*container).fmExpandedFoldersProvider().value(), (QSet<QString>{kRoot, a, b}));

    state.locateFile(double(lost));
    EXPECT_EQ(state.selectedFolderId(), kRoot);
    EXPECT_EQ(state.selectedFileId(), double(lost));

    // "办结" on a banner row says so and the row leaves the banner.
    actions.finishFromBanner(double(lost));
    ASSERT_TRUE(waitForToast(u8("已办结")));
    ASSERT_TRUE(spinUntil([&] { return state.dueCount() == 1; }));
}

TEST_F(FmStateTest, MovesAreReportedOnlyWhenTheyHappen)
{
    const QString a = addFolder("A", kRoot);
    const QString b = addFolder("B", a);
    const QString gone = addFolder("Gone", kRoot);
    const qint64 file = addFile("f.pdf", std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return container->cabinet().foldersProvider().valueOrEmpty().size() == 4; }));

    actions.moveFile(double(file), a);
    ASSERT_TRUE(waitForToast(u8("已移动「f.pdf」")));
    ASSERT_TRUE(spinUntil([&] { return state.fileCount() == 0; }));

    // The target was deleted after the dialog read the folders: nothing moves, no "已移动".
    waitFor(cabinet().deleteFolder(gone));
    toastSpy.clear();
    actions.moveFile(double(file), gone);
    ASSERT_TRUE(waitForToast(u8("移动失败：目标文件夹已不存在")));
    EXPECT_FALSE(toasts().contains(u8("已移动「f.pdf」")));
    // A file that is gone cannot be moved either.
    waitFor(db.taskDao().deleteAttachment(file));
    actions.moveFile(double(file), b);
    ASSERT_TRUE(waitForToast(u8("移动失败：文件已不存在")));

    // A folder into its own subtree is refused; elsewhere it moves.
    toastSpy.clear();
    actions.moveFolder(a, b);
    ASSERT_TRUE(waitForToast(u8("目标不能是其自身或其子文件夹")));
    actions.moveFolder(b, kRoot);
    ASSERT_TRUE(waitForToast(u8("已移动「B」")));
}

TEST_F(FmStateTest, FolderNamesAreTrimmedAndEmptyOnesRefused)
{
    EXPECT_FALSE(actions.createFolder(kRoot, QStringLiteral("   ")));
    EXPECT_EQ(toasts(), QStringList{u8("名称不能为空")});
    EXPECT_TRUE(actions.createFolder(kRoot, QStringLiteral("  报表 ")));
    ASSERT_TRUE(spinUntil([&] { return state.subfolderCount() == 1; }));
    const QString id = state.subfolders()->lines().front().id;
    EXPECT_EQ(state.subfolders()->lines().front().name, u8("报表"));
    EXPECT_FALSE(actions.renameFolder(id, QString()));
    EXPECT_TRUE(actions.renameFolder(id, u8("月报")));
    ASSERT_TRUE(spinUntil([&] { return state.folderDisplayName(id) == u8("月报"); }));
    EXPECT_EQ(state.folderDisplayName(QStringLiteral("fl-none")), u8("…"));
}

TEST_F(FmStateTest, DeletingAFolderSelectsItsParentAndCountsItsFiles)
{
    QSignalSpy asked(&actions, &FmFileActions::deleteFolderAsked);
    actions.askDeleteFolder(kRoot);
    EXPECT_EQ(toasts(), QStringList{u8("根目录不可删除")});
    EXPECT_EQ(asked.count(), 0);

    const QString a = addFolder("A", kRoot);
    const QString b = addFolder("B", a);
    const QString c = addFolder("C", b);
    addFile("1.pdf", c);
    addFile("2.pdf", b);
    ASSERT_TRUE(spinUntil([&] { return container->cabinet().foldersProvider().valueOrEmpty().size() == 4; }));
    actions.askDeleteFolder(b);
    ASSERT_TRUE(spinUntil([&] { return asked.count() == 1; }));
    EXPECT_EQ(asked.front().at(2).toInt(), 2);
    EXPECT_EQ(asked.front().at(3).toInt(), 2);

    state.selectFolder(c);
    actions.deleteFolder(b);
    ASSERT_TRUE(waitForToast(u8("已删除「B」（2 个文件）")));
    EXPECT_EQ(state.selectedFolderId(), a);
}

TEST_F(FmStateTest, DeletingAFileLeavesATombstoneRemovesItsCopyAndClearsTheSelection)
{
    const qint64 kept = addFile("kept.pdf", std::nullopt, {}, true);
    const qint64 doomed = addFile("doomed.pdf", std::nullopt, {}, true);
    const QString copy = home.filePath(QStringLiteral("documents/doomed.pdf"));
    ASSERT_TRUE(QFileInfo::exists(copy));
    ASSERT_TRUE(spinUntil([&] { return state.fileCount() == 2; }));
    EXPECT_EQ(state.files()->lines().back().sizeText, QStringLiteral("10 B"));

    state.selectFile(double(kept));
    actions.deleteFile(double(doomed));
    ASSERT_TRUE(waitForToast(u8("已删除「doomed.pdf」")));
    EXPECT_EQ(state.selectedFileId(), double(kept));
    EXPECT_FALSE(QFileInfo::exists(copy));
    const std::vector<DeletedRecord> tombstones = waitFor(db.taskDao().pendingDeletes());
    ASSERT_EQ(tombstones.size(), 1u);
    EXPECT_EQ(tombstones.front().kind(), QStringLiteral("attachment"));

    state.selectFile(double(kept));
    actions.deleteFile(double(kept));
    ASSERT_TRUE(waitForToast(u8("已删除「kept.pdf」")));
    EXPECT_EQ(state.selectedFileId(), -1);
}

TEST_F(FmStateTest, AChainOfFortyThousandNestedFoldersFromABackupOpensInEveryCabinetScreen)
{
    // The chain d0 .. d39999 under the root, and two folders that name each other as parent.
    constexpr int kDepth = 40'000;
    QByteArray folders = R"("folders":[{"id":"loop-a","parentId":"loop-b","name":"甲"},)"
                         R"({"id":"loop-b","parentId":"loop-a","name":"乙"})";
    for (int i = 0; i < kDepth; ++i) {
        const QByteArray parent = i == 0 ? QByteArray("cabinet-root") : "d" + QByteArray::number(i - 1);
        folders += R"(,{"id":"d)" + QByteArray::number(i) + R"(","parentId":")" + parent + R"(","name":"层)"
                   + QByteArray::number(i) + R"("})";
    }
    const QByteArray document = backupDocumentWith(folders + "]");
    const QString archive = writeTestArchive(
        home.filePath(QStringLiteral("deep.ombak")),
        {{QStringLiteral("backup.json"), document}, {QStringLiteral("checksum.txt"), checksumOf(document)}});
    const ImportResult imported =
        waitFor(container->backups().backupServiceProvider().apply(archive, ImportStrategy::merge));
    EXPECT_EQ(imported.folders, (TableChange{kDepth + 2, 0, 0}));
    ASSERT_TRUE(spinUntil(
        [&] { return container->cabinet().foldersProvider().valueOrEmpty().size() == std::size_t(kDepth) + 3; }));
    const QString bottom = QStringLiteral("d%1").arg(kDepth - 1);

    // Desktop: the tree opens down to the deepest folder, the breadcrumb runs from the root.
    state.selectFolder(bottom);
    ASSERT_EQ(state.breadcrumb().size(), kDepth + 1);
    EXPECT_EQ(state.breadcrumb().back().toMap().value("name").toString(), u8("层%1").arg(kDepth - 1));
    // The root, the chain and the two folders of the loop, which the import put under the root.
    EXPECT_EQ(state.tree()->rowCount(), kDepth + 3);
    EXPECT_EQ(treeLine(state, bottom)->depth, kDepth);
    state.selectFolder(QStringLiteral("d0"));
    EXPECT_EQ(state.subfolders()->lines().size(), 1);

    // The move dialog lists every folder and blocks the moving folder's whole subtree.
    FmMoveDialogState dialog;
    dialog.attach(*container);
    dialog.startForFolder(QStringLiteral("d1"), u8("层1"));
    ASSERT_TRUE(spinUntil([&] { return dialog.targets()->rowCount() == kDepth + 3; }));
    int blocked = 0;
    for (const FmTreeLine &line : dialog.targets()->lines())
        blocked += line.blocked;
    EXPECT_EQ(blocked, kDepth - 1);

    // Phone: the folder sheet opens at the deepest folder with its ancestors open, and the
    // cabinet shows its path.
    CabinetFolderSheetState sheet;
    sheet.setCurrentFolderId(bottom);
    sheet.attach(*container);
    EXPECT_EQ(sheet.rows()->rowCount(), kDepth + 3);
    CabinetViewState view;
    view.attach(*container);
    view.openFolder(bottom);
    ASSERT_TRUE(spinUntil([&] { return view.currentFolderId() == bottom; }));
    EXPECT_TRUE(view.breadcrumbText().endsWith(u8("层%1 / 层%2").arg(kDepth - 2).arg(kDepth - 1)));

    // Deleting the top of the chain counts and removes the whole subtree.
    QSignalSpy asked(&actions, &FmFileActions::deleteFolderAsked);
    actions.askDeleteFolder(QStringLiteral("d0"));
    ASSERT_TRUE(spinUntil([&] { return asked.count() == 1; }));
    EXPECT_EQ(asked.front().at(2).toInt(), kDepth);
    actions.deleteFolder(QStringLiteral("d0"));
    ASSERT_TRUE(waitForToast(u8("已删除「层0」（0 个文件）")));
    ASSERT_TRUE(spinUntil([&] { return container->cabinet().foldersProvider().valueOrEmpty().size() == 3; }));
    EXPECT_EQ(state.selectedFolderId(), kRoot);
}

TEST(FmContextMenu, TheMenuOpensAtThePointerAndFlipsToStayInside)
{
    struct Case
    {
        QPointF pointer;
        QSizeF window;
        int entries;
        qreal width;
        FmMenuRect expected;
    };
    const Case cases[] = {
        {{100, 100}, {1000, 800}, 5, 200, {100, 100, 700, 444}}, {{950, 100}, {1000, 800}, 5, 200, {750, 100, 50, 444}},
        {{990, 790}, {1000, 800}, 7, 220, {770, 438, 10, 10}},   {{50, 700}, {1000, 800}, 7, 220, {50, 348, 730, 100}},
        {{100, 100}, {150, 300}, 7, 220, {0, 0, 0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fmContextMenuRect(c.pointer, c.window, c.entries, c.width), c.expected)
            << c.pointer.x() << "," << c.pointer.y();
}

TEST_F(FmStateTest, OneStarTouchesOneRowOfTheList)
{
    std::vector<qint64> ids;
    for (int i = 0; i < 200; ++i)
        ids.push_back(addFile(QStringLiteral("f%1.pdf").arg(i, 3, 10, QLatin1Char('0')), std::nullopt));
    ASSERT_TRUE(spinUntil([&] { return state.fileCount() == 200; }));
    QSignalSpy resets(state.files(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(state.files(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(state.files(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(state.files(), &QAbstractItemModel::dataChanged);

    actions.toggleStar(double(ids[57]));
    ASSERT_TRUE(spinUntil([&] { return state.files()->lines()[57].star; }));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(removes.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().at(0).toModelIndex().row(), 57);
    EXPECT_EQ(changes.front().at(1).toModelIndex().row(), 57);
}

TEST_F(FmStateTest, ComingBackKeepsTheChoicesButStartsWithAnEmptySearch)
{
    const QString a = addFolder("A", kRoot);
    const qint64 file = addFile("f.pdf", a);
    ASSERT_TRUE(spinUntil([&] { return container->cabinet().foldersProvider().valueOrEmpty().size() == 2; }));
    state.selectFolder(a);
    state.selectFile(double(file));
    state.setViewMode(QStringLiteral("thumb"));
    state.setSortMode(QStringLiteral("smart"));
    state.setTagFilter(u8("依据"));
    state.setSearchQuery(QStringLiteral("f"));
    state.setViewMode(QStringLiteral("no-such-view"));

    FileManagerDesktopState again;
    again.attach(*container);
    EXPECT_EQ(again.selectedFolderId(), a);
    EXPECT_EQ(again.selectedFileId(), double(file));
    EXPECT_EQ(again.viewMode(), QStringLiteral("thumb"));
    EXPECT_EQ(again.sortLabel(), u8("智能排序"));
    EXPECT_EQ(again.tagFilter(), u8("依据"));
    EXPECT_EQ(again.searchQuery(), QString());
}

// The drop's toast names where the files went: the open folder, or the root when the folder
// was deleted during the drop, counting the files that went with the folder.
TEST(FmFileDropToast, ItNamesTheFolderTheFilesWentInto)
{
    struct Case
    {
        const char *folder;
        int imported;
        int leftInRoot;
        int oversized;
        const char *text;
    };
    const Case cases[] = {
        {"公文", 2, 0, 0, "已放入「公文」2 个文件"},
        {"公文", 1, 0, 1, "已放入「公文」1 个文件 · 跳过 1 项（1 个超 20MB）"},
        {"公文", 2, 2, 0, "「公文」已删除，已放入「文件柜」2 个文件"},
        {"公文", 3, 1, 0, "「公文」已删除，已放入「文件柜」1 个文件（另 2 个随文件夹删除）"},
        {"公文", 1, 1, 1, "「公文」已删除，已放入「文件柜」1 个文件 · 跳过 1 项（1 个超 20MB）"},
        {"", 1, 1, 0, "原文件夹已不存在，已放入「文件柜」1 个文件"},
        {"公文", 0, 0, 1, "未放入文件 · 1 个超 20MB"},
    };
    for (const Case &c : cases) {
        ExternalImportOutcome outcome;
        outcome.imported = c.imported;
        outcome.leftInRoot = c.leftInRoot;
        outcome.oversized = c.oversized;
        EXPECT_EQ(FmFileDropState::toastText(u8(c.folder), u8("文件柜"), outcome, 0, 0), u8(c.text))
            << c.imported << "/" << c.leftInRoot;
    }
}

// "待分配" in the desktop file manager: each staged file goes into the open folder, or into the
// root when that folder was deleted meanwhile, and the toast says which; a staged copy that is
// gone only leaves the list.
TEST_F(FmStateTest, StagedFilesAreTakenIntoTheOpenFolderOrTheRootWhenItIsGone)
{
    const QString folder = addFolder(u8("公文"), kRoot);
    QDir().mkpath(home.filePath(QStringLiteral("documents/share_in")));
    QList<ShareInItem> items;
    for (const QString &name : {u8("会议纪要.docx"), u8("报表.xlsx"), u8("丢失.pdf"), u8("通知.pdf")}) {
        const QString path = home.filePath(QStringLiteral("documents/share_in/") + name);
        if (name != u8("丢失.pdf")) {
            QFile copy(path);
            EXPECT_TRUE(copy.open(QIODevice::WriteOnly) && copy.write("staged") == 6);
        }
        items.append({QStringLiteral("s-%1").arg(items.size()), name, path, {}, 1536, 0});
    }
    prefs.setString(kShareInItemsKey, ShareInItem::listToJson(items));
    container->devices().shareInProvider().reload();
    ASSERT_EQ(state.stagingCount(), 4);
    EXPECT_EQ(state.stagingTitle(), u8("📥 待分配（4）· 微信/系统分享件"));
    EXPECT_EQ(state.staging()->tiles().front().sizeText, QStringLiteral("2 KB"));
    const auto filesNamed = [this](const QString &name) {
        std::vector<Attachment> found;
        for (const Attachment &file : waitFor(db.taskDao().getAllAttachments())) {
            if (file.name() == name)
                found.push_back(file);
        }
        return found;
    };

    actions.takeInStaged(QStringLiteral("s-2"), folder);
    ASSERT_TRUE(waitForToast(u8("暂存文件已丢失，已移除记录")));
    EXPECT_EQ(state.stagingCount(), 3);
    EXPECT_TRUE(waitFor(db.taskDao().getAllAttachments()).empty());

    actions.takeInStaged(QStringLiteral("s-0"), folder);
    ASSERT_TRUE(waitForToast(u8("「会议纪要.docx」已放入「公文」")));
    ASSERT_EQ(filesNamed(u8("会议纪要.docx")).size(), 1u);
    EXPECT_EQ(filesNamed(u8("会议纪要.docx")).front().folderId(), folder);
    EXPECT_FALSE(filesNamed(u8("会议纪要.docx")).front().taskId());
    EXPECT_EQ(state.stagingCount(), 2);
    EXPECT_FALSE(QFile::exists(items[0].path));

    // The folder is deleted while the file is on its way: the deletion's job runs before the
    // file's, which then lands in the root.
    actions.takeInStaged(QStringLiteral("s-1"), folder);
    const QFuture<int> deleted = cabinet().deleteFolder(folder);
    ASSERT_TRUE(waitForToast(u8("「公文」已删除，「报表.xlsx」已放入「文件柜」")));
    EXPECT_EQ(waitFor(deleted), 1);
    ASSERT_EQ(filesNamed(u8("报表.xlsx")).size(), 1u);
    EXPECT_FALSE(filesNamed(u8("报表.xlsx")).front().folderId());
    EXPECT_EQ(state.stagingCount(), 1);

    // Asked for after the folder had gone from the list.
    ASSERT_TRUE(spinUntil([&] { return !state.foldersById().contains(folder); }));
    actions.takeInStaged(QStringLiteral("s-3"), folder);
    ASSERT_TRUE(waitForToast(u8("原文件夹已不存在，「通知.pdf」已放入「文件柜」")));
    ASSERT_EQ(filesNamed(u8("通知.pdf")).size(), 1u);
    EXPECT_FALSE(filesNamed(u8("通知.pdf")).front().folderId());
    EXPECT_EQ(state.stagingCount(), 0);
}
