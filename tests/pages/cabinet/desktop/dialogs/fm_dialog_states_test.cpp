// The desktop file manager's due and move dialogs driven without a window.
#include "pages/cabinet/desktop/fm_state_fixture.h"
#include "support/utf8_text.h"

#include "pages/cabinet/desktop/dialogs/fm_due_dialog_state.h"
#include "pages/cabinet/desktop/dialogs/fm_move_dialog_state.h"

#include <QHash>
#include <QSignalSpy>

TEST_F(FmStateTest, TheDueDialogStartsAtTodayAndOffersNextFridayFromASaturday)
{
    const qint64 file = addFile("f.pdf", std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return state.fileCount() == 1; }));
    FmDueDialogState dialog;
    dialog.attach(*container);
    dialog.start(double(file));
    EXPECT_EQ(dialog.currentLine(), u8("当前期限：未设置"));
    EXPECT_FALSE(dialog.hasDue());
    EXPECT_EQ(dialog.pendingText(), QStringLiteral("2026-03-14"));
    const QVariantList quick = dialog.quickOptions();
    ASSERT_EQ(quick.size(), 3);
    EXPECT_EQ(quick[2].toMap().value("text").toString(), u8("下周五（2026-03-27）"));
    dialog.pickQuick(2);
    EXPECT_EQ(dialog.pendingText(), QStringLiteral("2026-03-27"));

    // Confirming a done file's date makes it not done again.
    waitFor(cabinet().setDueDate(file, kNow.addDays(-3)));
    waitFor(cabinet().setFileDone(file, true));
    QSignalSpy set(&actions, &FmFileActions::dueSet);
    ASSERT_TRUE(spinUntil([&] { return state.files()->lines().front().dueStyle == QStringLiteral("done"); }));
    dialog.start(double(file));
    EXPECT_EQ(dialog.currentLine(), u8("当前期限：2026-03-11（来源：手动设置）"));
    actions.setDueDate(double(file), dialog.pending());
    ASSERT_TRUE(waitForToast(u8("已设置办理期限 2026-03-11")));
    EXPECT_EQ(set.count(), 1);
    ASSERT_TRUE(spinUntil([&] { return state.files()->lines().front().dueStyle == QStringLiteral("overdue"); }));
}

TEST_F(FmStateTest, TheMoveDialogBlocksTheMovingFolderAndItsSubtree)
{
    const QString a = addFolder("A", kRoot);
    const QString b = addFolder("B", a);
    const QString other = addFolder("O", kRoot);
    FmMoveDialogState dialog;
    dialog.attach(*container);
    QSignalSpy dialogToasts(&dialog, &FmMoveDialogState::toastRequested);

    dialog.startForFolder(a, "A");
    ASSERT_TRUE(spinUntil([&] { return dialog.targets()->rowCount() == 4; }));
    QHash<QString, bool> blocked;
    for (const FmTreeLine &line : dialog.targets()->lines())
        blocked.insert(line.id, line.blocked);
    EXPECT_EQ(blocked, (QHash<QString, bool>{{kRoot, false}, {a, true}, {b, true}, {other, false}}));
    EXPECT_EQ(dialog.title(), u8("移动文件夹到…"));
    EXPECT_FALSE(dialog.canConfirm());
    dialog.tap(b);
    EXPECT_FALSE(dialog.canConfirm());
    ASSERT_EQ(dialogToasts.count(), 1);
    EXPECT_EQ(dialogToasts.front().at(0).toString(), u8("目标不能是其自身或其子文件夹"));
    dialog.tap(other);
    EXPECT_EQ(dialog.chosen(), other);

    dialog.startForFile(7, "f.pdf");
    ASSERT_TRUE(spinUntil([&] { return dialog.targets()->rowCount() == 4; }));
    EXPECT_EQ(dialog.line(), u8("待移动文件：f.pdf"));
    EXPECT_TRUE(dialog.chosen().isEmpty());
    for (const FmTreeLine &line : dialog.targets()->lines())
        EXPECT_FALSE(line.blocked) << line.id.toStdString();
}
