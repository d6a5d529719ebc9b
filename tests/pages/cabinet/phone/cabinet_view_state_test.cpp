// The phone cabinet over a real container: folder content and breadcrumb, the search over
// every folder, sorting, the due card, the staged shared-in files, the action sheets' rows
// and writes, the folder sheets and the due sheet.
#include "pages/cabinet/phone/cabinet_actions_state.h"
#include "pages/cabinet/phone/cabinet_folder_sheet_state.h"
#include "pages/cabinet/phone/cabinet_view_state.h"
#include "pages/cabinet/phone/phone_due_sheet_state.h"

#include "cabinet_fixture.h"
#include "core/db/cabinet_dao.h"
#include "core/db/live_watches.h"
#include "core/devices/share_in_controller.h"
#include "core/devices/share_in_store.h"
#include "design_system/app_toast.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <optional>

#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral("cabinet-root");

class PhoneCabinetTest : public CabinetTest
{
protected:
    PhoneCabinetTest()
    {
        toast.setHostWidth(400);
        toast.useTimers(toastTimers);
        view.setToast(&toast);
        actions.setToast(&toast);
    }

    // Folders made one millisecond apart, so that siblings keep the order of their making.
    QString addFolder(const QString &name, const QString &parent = kRoot)
    {
        clock.setNow(clock.now().addMSecs(1));
        return waitFor(db.cabinetDao().createFolder(name, parent));
    }

    void open()
    {
        view.attach(*container);
        actions.attach(*container);
        ASSERT_TRUE(spinUntil([&] {
            return container->cabinet().foldersProvider().hasValue()
                   && container->cabinet().cabinetFilesProvider().hasValue()
                   && container->cabinet().folderFilesProvider(view.currentFolderId())->hasValue();
        }));
    }

    QStringList names()
    {
        QStringList shown;
        for (const CabinetLine &line : view.files()->lines())
            shown.append(line.name);
        return shown;
    }

    std::optional<CabinetLine> line(CabinetLineModel *model, qint64 id)
    {
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->lineAt(row).id == id)
                return model->lineAt(row);
        }
        return std::nullopt;
    }

    QStringList toasts() { return toast.cards()->heldMessages() + toast.cards()->leavingMessages(); }

    ManualTimerSource toastTimers;
    AppToast toast;
    CabinetViewState view;
    CabinetActionsState actions;
};

TEST_F(PhoneCabinetTest, AFreshCabinetShowsTheRootAndSaysItIsEmpty)
{
    open();
    EXPECT_EQ(view.currentFolderId(), kRoot);
    EXPECT_EQ(view.breadcrumbText(), u8("文件柜"));
    EXPECT_TRUE(view.folderEmpty());
    EXPECT_EQ(view.emptyTitle(), u8("文件柜还是空的"));
    EXPECT_EQ(view.emptyHint(), u8("长按文件夹可新建子文件夹；右上 + 添加"));
}

TEST_F(PhoneCabinetTest, AFolderShowsItsPathItsRedFlaggedChildrenFirstAndItsFiles)
{
    const QString hr = addFolder(u8("人事"));
    const QString leave = addFolder(u8("请假"), hr);
    const QString pay = addFolder(u8("工资"), hr);
    waitFor(db.cabinetDao().toggleFolderRed(pay));
    addFile(u8("考勤表.xlsx"), 5, {}, hr);
    addFile(u8("根目录文件.pdf"), 5);
    open();
    EXPECT_EQ(names(), QStringList{u8("根目录文件.pdf")});

    view.openFolder(hr);
    ASSERT_TRUE(spinUntil([&] { return names() == QStringList{u8("考勤表.xlsx")}; }));
    EXPECT_EQ(view.breadcrumbText(), u8("文件柜 / 人事"));
    ASSERT_EQ(view.subfolders().size(), 2);
    EXPECT_EQ(view.subfolders().at(0).toMap().value("id").toString(), pay);
    EXPECT_EQ(view.subfolders().at(1).toMap().value("id").toString(), leave);
    EXPECT_EQ(view.subfoldersTitle(), u8("📁 子文件夹（2）"));
    EXPECT_EQ(view.filesTitle(), u8("📄 文件（1）"));

    view.openFolder(leave);
    ASSERT_TRUE(spinUntil([&] { return view.folderEmpty(); }));
    EXPECT_EQ(view.breadcrumbText(), u8("文件柜 / 人事 / 请假"));
    EXPECT_EQ(view.emptyTitle(), u8("此文件夹暂无内容"));
}

TEST_F(PhoneCabinetTest, BrowsingManyFoldersKeepsOnlyTheOpenFoldersQuery)
{
    QStringList folders;
    for (int i = 0; i < 15; ++i)
        folders.append(addFolder(u8("卷宗") + QString::number(i)));
    open();
    const int watchesAtRoot = liveWatchCount(db);
    for (const QString &folder : std::as_const(folders)) {
        view.openFolder(folder);
        ASSERT_TRUE(spinUntil([&] { return view.folderEmpty(); }));
    }
    view.openFolder(kRoot);
    ASSERT_TRUE(spinUntil([&] { return liveWatchCount(db) == watchesAtRoot; }));
    EXPECT_EQ(container->familyProviderCount(), 1);
}

TEST_F(PhoneCabinetTest, AnUnknownCurrentFolderShowsTheRootsNameAlone)
{
    open();
    view.openFolder(QStringLiteral("fl-gone"));
    ASSERT_TRUE(spinUntil([&] { return view.folderEmpty(); }));
    EXPECT_EQ(view.breadcrumbText(), u8("文件柜"));
}

TEST_F(PhoneCabinetTest, SearchCoversEveryFolderAndNamesWhereEachFileLies)
{
    const QString hr = addFolder(u8("人事"));
    const qint64 inHr = addFile(u8("通知-人事.pdf"), 1, {}, hr);
    const qint64 lost = addFile(u8("通知-旧.pdf"), 2, {}, QStringLiteral("fl-gone"));
    addFile(u8("报告.docx"), 3);
    open();
    view.setSearchText(u8(" 通知 "));
    ASSERT_TRUE(view.searching());
    EXPECT_EQ(names(), (QStringList{u8("通知-人事.pdf"), u8("通知-旧.pdf")}));
    EXPECT_EQ(view.filesTitle(), u8("📄 搜索结果（2）"));
    EXPECT_TRUE(line(view.files(), inHr)->meta.endsWith(u8(" · 📁 人事")));
    EXPECT_TRUE(line(view.files(), lost)->meta.endsWith(u8(" · 📁 文件柜")));

    view.setSearchText(u8("没有这个"));
    EXPECT_TRUE(view.searchEmpty());
    EXPECT_EQ(view.searchEmptyText(), u8("未找到与「没有这个」相关的文件"));

    // A blank search shows the root again, which lists the file of the unknown folder too.
    view.setSearchText(QStringLiteral("   "));
    EXPECT_FALSE(view.searching());
    EXPECT_EQ(names(), (QStringList{u8("报告.docx"), u8("通知-旧.pdf")}));
}

TEST_F(PhoneCabinetTest, TheSortOrderAndTheSearchOutliveTheView)
{
    addFile(u8("b.pdf"), 10);
    addFile(u8("a.pdf"), 1);
    open();
    EXPECT_EQ(names(), (QStringList{"a.pdf", "b.pdf"}));
    view.setSort(QStringLiteral("date"));
    EXPECT_EQ(view.sortLabel(), u8("日期"));
    EXPECT_EQ(view.sortOptions().at(1).toMap().value("label").toString(), u8("日期（新 → 旧）"));
    EXPECT_EQ(names(), (QStringList{"a.pdf", "b.pdf"}));
    view.setSort(QStringLiteral("name"));
    EXPECT_EQ(names(), (QStringList{"a.pdf", "b.pdf"}));
    view.setSort(QStringLiteral("date"));
    view.setSearchText(QStringLiteral("pdf"));

    CabinetViewState again;
    again.attach(*container);
    EXPECT_EQ(again.sortName(), QStringLiteral("date"));
    EXPECT_EQ(again.searchText(), QStringLiteral("pdf"));
}

TEST_F(PhoneCabinetTest, RowsCarryTheirDayLinesBadgesAndTheLocalOnlyMark)
{
    const qint64 memo = addFile(u8("会议.m4a"), 60 * 24);
    const qint64 due = addFile(u8("请示.pdf"), 1);
    waitFor(db.cabinetDao().setDueDate(due, QDateTime(kNow.date(), QTime(0, 0))));
    waitFor(db.cabinetDao().recordOpen(due));
    open();
    const std::optional<CabinetLine> recording = line(view.files(), memo);
    ASSERT_TRUE(recording);
    EXPECT_TRUE(recording->localOnly);
    EXPECT_EQ(recording->typeLabel, u8("录音"));
    EXPECT_EQ(recording->meta, u8("收录 05-14 · 最后打开 未打开"));
    const std::optional<CabinetLine> today = line(view.files(), due);
    ASSERT_TRUE(today);
    EXPECT_EQ(today->badgeText, u8("今天到期"));
    EXPECT_EQ(today->badgeKind, QStringLiteral("soon"));
    EXPECT_EQ(today->meta, u8("收录 05-15 · 最后打开 05-15"));
}

TEST_F(PhoneCabinetTest, OneOpenedFileChangesItsOwnRowInPlaceAndItsShownTexts)
{
    addFile(u8("a.pdf"), 3);
    const qint64 opened = addFile(u8("b.pdf"), 2);
    addFile(u8("c.pdf"), 1);
    open();
    ASSERT_EQ(names(), (QStringList{"a.pdf", "b.pdf", "c.pdf"}));
    // The texts as shown before the change, so that stale ones would be kept.
    const QList<CabinetLine> before = view.files()->lines();
    ASSERT_EQ(line(view.files(), opened)->meta, u8("收录 05-15 · 最后打开 未打开"));

    QSignalSpy resets(view.files(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(view.files(), &QAbstractItemModel::dataChanged);
    waitFor(db.cabinetDao().recordOpen(opened));
    ASSERT_TRUE(spinUntil([&] { return line(view.files(), opened)->meta == u8("收录 05-15 · 最后打开 05-15"); }));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    const QModelIndex first = changes.first().at(0).toModelIndex();
    const QModelIndex last = changes.first().at(1).toModelIndex();
    EXPECT_EQ(first.row(), 1);
    EXPECT_EQ(last.row(), 1);
    EXPECT_EQ(view.files()->data(first, CabinetLineModel::MetaRole).toString(), u8("收录 05-15 · 最后打开 05-15"));
    const QList<CabinetLine> after = view.files()->lines();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
}

TEST_F(PhoneCabinetTest, TheDueCardGroupsOverdueThenSoonAndADoneFileLeavesIt)
{
    const QDateTime today(kNow.date(), QTime(0, 0));
    const qint64 late = addFile(u8("迟.pdf"), 1);
    const qint64 soon = addFile(u8("近.pdf"), 2);
    const qint64 far = addFile(u8("远.pdf"), 3);
    waitFor(db.cabinetDao().setDueDate(late, today.addDays(-1)));
    waitFor(db.cabinetDao().setDueDate(soon, today.addDays(3)));
    waitFor(db.cabinetDao().setDueDate(far, today.addDays(4)));
    open();
    ASSERT_TRUE(spinUntil([&] { return view.due()->rowCount() == 4; }));
    const QList<CabinetLine> &rows = view.due()->lines();
    EXPECT_TRUE(rows[0].head);
    EXPECT_EQ(rows[0].name, u8("已到期 · 1"));
    EXPECT_EQ(rows[1].meta, u8("05-14 周二 · 超期 1 天"));
    EXPECT_EQ(rows[2].name, u8("即将到期 · 1"));
    EXPECT_EQ(rows[3].meta, u8("05-18 周六 · 剩 3 天"));

    view.finishFile(double(late));
    ASSERT_TRUE(spinUntil([&] { return view.overdueCount() == 0; }));
    EXPECT_EQ(view.due()->rowCount(), 2);
    EXPECT_TRUE(toasts().contains(u8("已办结：迟.pdf")));
}

class StagingTest : public PhoneCabinetTest
{
protected:
    ShareInItem stage(const QString &id, const QString &name, const QByteArray &bytes, bool keepFile = true)
    {
        QDir().mkpath(shareInDir());
        const QString path = QDir(shareInDir()).filePath(id + QStringLiteral(".bin"));
        if (keepFile) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
        ShareInItem item{id, name, path, {}, bytes.size(), 0};
        staged.append(item);
        prefs.setString(kShareInItemsKey, ShareInItem::listToJson(staged));
        return item;
    }

    QList<ShareInItem> staged;
};

TEST_F(StagingTest, TakingInMakesACabinetFileAtTheRootAndClearsTheStagedItem)
{
    stage(QStringLiteral("s1"), u8("红头文件.pdf"), QByteArray("%PDF-1.4"));
    open();
    ASSERT_EQ(view.staging().size(), 1);
    EXPECT_EQ(view.staging().at(0).toMap().value("sizeText").toString(), QStringLiteral("8 B"));
    EXPECT_FALSE(view.folderEmpty());
    EXPECT_EQ(view.stagingTitle(), u8("📥 待分配（1）· 微信/系统分享件"));

    view.takeIn(QStringLiteral("s1"));
    ASSERT_TRUE(spinUntil([&] { return names() == QStringList{u8("红头文件.pdf")}; }));
    ASSERT_TRUE(spinUntil([&] { return view.staging().isEmpty(); }));
    EXPECT_TRUE(toasts().contains(u8("「红头文件.pdf」已入资料库")));
}

// 入库 tapped twice in a row (a double tap) files the staged item once.
TEST_F(StagingTest, AStagedItemTakenInTwiceInARowIsFiledOnce)
{
    stage(QStringLiteral("s1"), u8("请示.pdf"), QByteArray("%PDF-1.4"));
    open();
    view.takeIn(QStringLiteral("s1"));
    view.takeIn(QStringLiteral("s1"));
    ASSERT_TRUE(spinUntil([&] { return view.staging().isEmpty() && toasts().contains(u8("「请示.pdf」已入资料库")); }));
    settleWorkers();  // a second filing, were one on its way, would now be written
    EXPECT_EQ(waitFor(db.taskDao().getAllAttachments()).size(), 1u);
    EXPECT_EQ(toasts().count(u8("「请示.pdf」已入资料库")), 1);
}

TEST_F(StagingTest, AStagedItemWhoseCopyIsGoneIsDroppedWithAWarning)
{
    stage(QStringLiteral("s2"), u8("丢失.pdf"), QByteArray("x"), false);
    open();
    view.takeIn(QStringLiteral("s2"));
    ASSERT_TRUE(spinUntil([&] { return view.staging().isEmpty(); }));
    EXPECT_TRUE(toasts().contains(u8("暂存文件已丢失，已移除记录")));
    EXPECT_TRUE(view.files()->lines().isEmpty());
}

QStringList keysOf(const QVariantList &rows)
{
    QStringList keys;
    for (const QVariant &row : rows)
        keys.append(row.toMap().value("key").toString());
    return keys;
}

TEST_F(PhoneCabinetTest, TheRootHasThreeFolderActionsAndOtherFoldersFive)
{
    const QString hr = addFolder(u8("人事"));
    open();
    const QVariantMap root = actions.folderSnapshot(kRoot);
    EXPECT_EQ(root.value("title").toString(), u8("文件柜（根）"));
    EXPECT_EQ(keysOf(actions.folderActions(root)), (QStringList{"fm-act-newsub", "fm-act-rename", "fm-act-red"}));
    const QVariantMap folder = actions.folderSnapshot(hr);
    EXPECT_EQ(folder.value("title").toString(), u8("人事"));
    EXPECT_EQ(actions.folderActions(folder).size(), 5);
    EXPECT_TRUE(actions.folderSnapshot(QStringLiteral("fl-gone")).isEmpty());
}

TEST_F(PhoneCabinetTest, DeletingAFolderAsksWithItsSubtreeCounts)
{
    const QString parent = addFolder(u8("档案"));
    addFolder(u8("2023"), parent);
    const QString leaf = addFolder(u8("空夹"));
    open();
    QSignalSpy asked(&actions, &CabinetActionsState::folderDeleteAsked);
    actions.askDeleteFolder(parent, u8("档案"));
    actions.askDeleteFolder(leaf, u8("空夹"));
    ASSERT_TRUE(spinUntil([&] { return asked.count() == 2; }));
    EXPECT_EQ(asked.at(0).at(2).toString(), u8("删除「档案」及其 2 个文件夹（含自身）与 0 个文件？均不可恢复。"));
    EXPECT_EQ(asked.at(1).at(2).toString(), u8("删除空文件夹「空夹」？"));
}

TEST_F(PhoneCabinetTest, TogglesWordTheirToastsFromTheRowAsTheSheetSawIt)
{
    const qint64 file = addFile(u8("制度.pdf"), 1);
    open();
    const QVariantMap seen = actions.fileSnapshot(double(file));
    EXPECT_EQ(keysOf(actions.fileActions(seen)).size(), 7);
    waitFor(db.cabinetDao().toggleStar(file));  // starred elsewhere after the sheet opened
    actions.toggleStar(double(file), seen.value("starred").toBool());
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(u8("已加入常用")); }));
    // The second toggle took the star off again.
    EXPECT_TRUE(spinUntil([&] { return !actions.fileSnapshot(double(file)).value("starred").toBool(); }));
}

TEST_F(PhoneCabinetTest, RenamingAFileToBlanksOrItsOwnNameWritesNothing)
{
    const qint64 file = addFile(u8("制度.pdf"), 1);
    open();
    actions.renameFile(double(file), u8("制度.pdf"), QStringLiteral("   "));
    actions.renameFile(double(file), u8("制度.pdf"), u8(" 制度.pdf "));
    actions.renameFile(double(file), u8("制度.pdf"), u8(" 新制度.pdf "));
    ASSERT_TRUE(spinUntil([&] { return names() == QStringList{u8("新制度.pdf")}; }));
}

TEST_F(PhoneCabinetTest, AFolderMovedIntoItsOwnSubtreeIsRefusedTwice)
{
    const QString a = addFolder(u8("甲"));
    const QString b = addFolder(u8("乙"), a);
    const QString c = addFolder(u8("丙"), b);
    const QString other = addFolder(u8("丁"));
    open();
    CabinetFolderSheetState sheet;
    sheet.setToast(&toast);
    sheet.setMode(QStringLiteral("move"));
    sheet.setMovingFolderId(a);
    sheet.attach(*container);
    EXPECT_EQ(sheet.subtitle(), u8("灰显为自身子树，不可选"));
    sheet.toggle(a);
    sheet.toggle(b);
    int blocked = 0;
    for (const CabinetFolderRow &row : sheet.rows()->rows())
        blocked += row.blocked ? 1 : 0;
    EXPECT_EQ(blocked, 3);
    EXPECT_FALSE(sheet.tap(c));
    EXPECT_TRUE(toasts().contains(u8("不能移动到自身或其子文件夹内")));
    EXPECT_TRUE(sheet.tap(other));
}

TEST_F(PhoneCabinetTest, TheStoreRefusesAMoveIntoTheOwnSubtreeAndTheToastSaysSo)
{
    const QString a = addFolder(u8("甲"));
    const QString b = addFolder(u8("乙"), a);
    const QString other = addFolder(u8("丁"));
    open();
    actions.moveFolder(a, b, u8("乙"));
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(u8("不能移动到自身或其子文件夹内")); }));
    actions.moveFolder(a, other, u8("丁"));
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(u8("文件夹已移动到「丁」")); }));
    EXPECT_EQ(waitFor(db.cabinetDao().getFolder(a))->parentId(), std::optional<QString>(other));
}

TEST_F(PhoneCabinetTest, MovingAFileBlocksNothingAndNamesTheTarget)
{
    const QString hr = addFolder(u8("人事"));
    const qint64 file = addFile(u8("通知.pdf"), 1);
    open();
    CabinetFolderSheetState sheet;
    sheet.setMode(QStringLiteral("move"));
    sheet.attach(*container);
    EXPECT_EQ(sheet.subtitle(), u8("选择目标文件夹"));
    for (const CabinetFolderRow &row : sheet.rows()->rows())
        EXPECT_FALSE(row.blocked) << qPrintable(row.folderId);
    actions.moveFile(double(file), hr, u8("人事"));
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(u8("已移动到「人事」")); }));
    ASSERT_TRUE(spinUntil([&] { return names().isEmpty(); }));
}

TEST_F(PhoneCabinetTest, ThePickerOpensWithThePathToTheCurrentFolderExpanded)
{
    const QString a = addFolder(u8("甲"));
    const QString b = addFolder(u8("乙"), a);
    const QString c = addFolder(u8("丙"), b);
    addFolder(u8("丙下"), c);
    addFolder(u8("乙二"), a);
    const QString red = addFolder(u8("乙红"), a);
    waitFor(db.cabinetDao().toggleFolderRed(red));
    open();
    CabinetFolderSheetState sheet;
    sheet.setCurrentFolderId(c);
    sheet.attach(*container);
    QStringList order;
    for (const CabinetFolderRow &row : sheet.rows()->rows()) {
        order.append(row.name + QString::number(row.depth) + (row.current ? QStringLiteral("*") : QString()));
    }
    EXPECT_EQ(order,
              (QStringList{u8("文件柜0"), u8("甲1"), u8("乙红2"), u8("乙2"), u8("丙3*"), u8("丙下4"), u8("乙二2")}));
}

TEST(PhoneDueSheet, QuickDaysCurrentLineAndAPickerStartInsideItsRange)
{
    const QDateTime wednesday(QDate(2024, 5, 15), QTime(10, 0));
    PhoneDueSheetState sheet;
    sheet.setNow(wednesday);
    QStringList labels;
    for (const QVariant &option : sheet.quickOptions())
        labels.append(option.toMap().value("label").toString());
    EXPECT_EQ(labels, (QStringList{u8("明天 05-16"), u8("3 天后 05-18"), u8("下周五 05-24")}));
    EXPECT_FALSE(sheet.hasDue());
    EXPECT_EQ(sheet.pickerStart(), QDateTime(QDate(2024, 5, 16), QTime(0, 0)));

    sheet.setDue(QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
    sheet.setDone(true);
    EXPECT_EQ(sheet.currentLine(), u8("当前期限：03-07 周四 · 已办结"));
    EXPECT_EQ(sheet.doneLabel(), u8("撤销办结"));

    const struct
    {
        QDate due;
        QDate start;
    } cases[] = {{QDate(2020, 1, 1), QDate(2023, 5, 16)},
                 {QDate(2030, 1, 1), QDate(2027, 5, 15)},
                 {QDate(2024, 6, 1), QDate(2024, 6, 1)}};
    for (const auto &c : cases) {
        sheet.setDue(QDateTime(c.due, QTime(0, 0)));
        EXPECT_EQ(sheet.pickerStart().date(), c.start) << qPrintable(c.due.toString(Qt::ISODate));
    }
    EXPECT_EQ(sheet.picked(QDateTime(QDate(2024, 7, 1), QTime(15, 30))), QDateTime(QDate(2024, 7, 1), QTime(0, 0)));
}

TEST_F(PhoneCabinetTest, ANewDueDateOnADoneFileClearsItsDoneMark)
{
    const qint64 file = addFile(u8("批复.pdf"), 1);
    const QDateTime today(kNow.date(), QTime(0, 0));
    waitFor(db.cabinetDao().setDueDate(file, today.addDays(-3)));
    waitFor(db.cabinetDao().setFileDone(file, true));
    open();
    EXPECT_EQ(line(view.files(), file)->badgeText, u8("已办结"));
    actions.setDueDate(double(file), today.addDays(2).addSecs(3600));
    ASSERT_TRUE(
        spinUntil([&] { return line(view.files(), file) && line(view.files(), file)->badgeText == u8("剩 2 天"); }));
    EXPECT_TRUE(toasts().contains(u8("已设期限：05-17 周五")));
}

}  // namespace
