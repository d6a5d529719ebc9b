// Sharing a task on the desktop from end to end: the share picker's text share and the event
// card's share through the program's own desktop share sheet, whose mail program and file
// manager are stand-in scripts on PATH (no file manager answers on the bus). What the user is
// told is what happened: the mail opened, or that no mail program is set up and the text was
// copied; the card copied for pasting into a chat, whether or not a file manager opened.
#include "pages/tasks/share/event_share_sheet_state.h"
#include "pages/tasks/share/share_picker_state.h"
#include "platform/desktop_handlers.h"
#include "platform/qt_share_sheet.h"
#include "share_states_fixture.h"
#include "support/stub_programs.h"
#include "support/utf8_text.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class DesktopShareTest : public ShareStatesTest
{
protected:
    qint64 addDesktopShareTask()
    {
        TasksCompanion task = TasksCompanion::insert(u8("报送安全台账"), TaskSource::other, kNow, kNow.addDays(2),
                                                     TaskStatus::progress, TaskPriority::mid);
        task.createdAt = kNow;
        task.code = u8("AQ-3");
        return addFullTask(task);
    }

    StubPrograms programs;
    XdgDesktopHandlers desktop{QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/ledra-share-bus"),
                                                             QStringLiteral("ledra-share-no-bus")),
                               std::chrono::seconds(10)};
    QtShareSheet desktopSheet{clipboard, desktop};
    TaskShareServices desktopServices{clipboard, desktopSheet, saveDialog};
};

}  // namespace

TEST_F(DesktopShareTest, SharingTheTextOpensAMailWithTheReportOrSaysNoMailProgramIsSetUp)
{
    const qint64 id = addDesktopShareTask();
    TaskSharePickerState picker;
    QSignalSpy toasts(&picker, &TaskSharePickerState::toastRequested);
    picker.setServices(&desktopServices);
    picker.setTaskId(double(id));
    picker.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return !picker.reportText().isEmpty(); }));

    programs.add(QStringLiteral("xdg-email"));
    picker.shareText();
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(messagesOf(toasts), QStringList{u8("已调起分享 · 文本已复制")});
    EXPECT_EQ(programs.calls(QStringLiteral("xdg-email")),
              (QList<QStringList>{{QStringLiteral("--utf8"), QStringLiteral("--subject"), u8("报送安全台账"),
                                   QStringLiteral("--body"), picker.reportText()}}));
    EXPECT_EQ(clipboard.text, picker.reportText());

    // No mail program set up, and no files to show: the text is only copied, and the toast
    // says so.
    programs.add(QStringLiteral("xdg-email"), 3);
    clipboard.text.clear();
    picker.shareText();
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 2; }));
    EXPECT_EQ(toasts.at(1).at(0).toString(), u8("未设置邮件程序 · 文本已复制，可直接粘贴"));
    EXPECT_EQ(clipboard.text, picker.reportText());
    EXPECT_FALSE(picker.busy());
}

TEST_F(DesktopShareTest, SharingTheCardCopiesItForPastingAndShowsItsFileWhereAFileManagerOpens)
{
    const qint64 id = addDesktopShareTask();
    EventShareSheetState sheet;
    QSignalSpy toasts(&sheet, &EventShareSheetState::toastRequested);
    sheet.setServices(&desktopServices);
    sheet.setTaskId(double(id));
    sheet.attach(*container);
    ASSERT_TRUE(spinUntil([&] { return sheet.hasCard(); }));

    programs.add(QStringLiteral("xdg-open"));
    sheet.share();
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 1; }));
    EXPECT_EQ(messagesOf(toasts), QStringList{u8("已复制图片，可粘贴到聊天窗口")});
    EXPECT_FALSE(sheet.busy());
    const QList<QStringList> opened = programs.calls(QStringLiteral("xdg-open"));
    ASSERT_EQ(opened.size(), 1);
    ASSERT_EQ(opened[0].size(), 1);
    EXPECT_TRUE(opened[0][0].endsWith(QStringLiteral("/event_cards"))) << opened[0][0].toStdString();
    // The clipboard holds the card's file, which a fake clipboard shows as its path.
    EXPECT_TRUE(clipboard.text.endsWith(u8("/Ombrel事件卡-AQ-3-20240515-1000.png"))) << clipboard.text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(clipboard.text));

    // No file manager can be opened: the card is on the clipboard all the same.
    programs.add(QStringLiteral("xdg-open"), 1);
    sheet.share();
    ASSERT_TRUE(spinUntil([&] { return toasts.count() == 2; }));
    EXPECT_EQ(toasts.at(1).at(0).toString(), u8("已复制图片，可粘贴到聊天窗口"));
    EXPECT_FALSE(sheet.busy());
}
