// The desktop file detail pane's state driven without a window, beside the file manager's.
#include "pages/cabinet/desktop/fm_state_fixture.h"
#include "support/utf8_text.h"

#include "pages/cabinet/desktop/detail/desktop_file_detail_state.h"

TEST_F(FmStateTest, TheDetailPaneFollowsTheSelectionAndOpensEachFileOnInfo)
{
    const QString a = addFolder(u8("合同"), kRoot);
    const qint64 first = addFile(u8("甲.pdf"), a, {.dueDate = kNow.addDays(10)});
    const qint64 second = addFile(u8("乙.docx"), std::nullopt);
    DesktopFileDetailState detail;
    detail.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return state.fileCount() == 1; }));

    EXPECT_FALSE(detail.showsFile());
    EXPECT_EQ(detail.folderName(), u8("文件柜"));
    const QVariantList rows = detail.folderRows();
    EXPECT_EQ(rows[2].toMap().value("value").toString(), u8("1 个"));
    EXPECT_EQ(rows[3].toMap().value("value").toString(), u8("1 个"));

    state.locateFile(double(first));
    ASSERT_TRUE(spinUntil([&] { return detail.showsFile(); }));
    EXPECT_EQ(detail.fileName(), u8("甲.pdf"));
    const QVariantList info = detail.infoRows();
    EXPECT_EQ(info[5].toMap().value("value").toString(), u8("文件柜 / 合同"));
    EXPECT_EQ(info.back().toMap().value("value").toString(), u8("2026-03-24 · 期限内"));
    EXPECT_EQ(info[3].toMap().value("value").toString(), u8("从未打开"));
    EXPECT_EQ(detail.historyRows()[1].toMap().value("detail").toString(), u8("打开次数 0"));

    detail.setTab(QStringLiteral("history"));
    EXPECT_EQ(detail.tab(), QStringLiteral("history"));
    actions.setDone(double(first), true);
    ASSERT_TRUE(spinUntil([&] { return detail.done(); }));
    EXPECT_EQ(detail.infoRows().back().toMap().value("value").toString(), u8("2026-03-24 · 已办结"));
    EXPECT_EQ(detail.tab(), QStringLiteral("history"));

    state.locateFile(double(second));
    EXPECT_EQ(detail.tab(), QStringLiteral("info"));
    EXPECT_EQ(detail.infoRows()[5].toMap().value("value").toString(), u8("文件柜"));
    EXPECT_EQ(detail.infoRows().size(), 8);  // no due date, no "到期状态"

    // Deleted elsewhere: back to the folder card while the id is still selected.
    waitFor(db.taskDao().deleteAttachment(second));
    ASSERT_TRUE(spinUntil([&] { return !detail.showsFile(); }));
    EXPECT_EQ(state.selectedFileId(), double(second));
}
