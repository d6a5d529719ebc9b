/*
 * Checks the plain-text report of a task, the sending of that text, and the wording shown after
 * attachments are filed. buildTaskPlainText is compared with a golden file for a fully filled task
 * and with literal lines for empty or unreadable input. sendTaskReport runs against a fake
 * clipboard and share sheet that record what they were handed, so the tests can see that the text
 * is copied and which outcome the sheet's answer leads to.
 */
#include "core/attachments/attachment_collection.h"
#include "core/tasks/task_text.h"
#include "support/fake_device_services.h"
#include "support/golden.h"
#include "support/qt_printers.h"
#include "support/task_rows.h"

#include <gtest/gtest.h>

namespace {

// The text columns carry awkward forms for the report to cope with: blanks and line breaks around
// values, a partner with a blank contact, a partner given as a bare string instead of an object,
// and checklist items both done and open.
Task fullTask()
{
    return taskRow({.name = u8("报送季度材料"),
                    .deadline = localAt("2026-03-06 23:59:59"),
                    .partners = u8(R"([{"name":"财务科","contact":" 王五 13800000000 ","received":true},)"
                                   R"({"name":"办公室","contact":"   "},"人事科"])"),
                    .checklist = u8(R"([{"id":"c1","text":"起草","done":false},{"id":"c2","text":"盖章","done":true},)"
                                    R"({"id":"c3","text":"报送","done":false}])"),
                    .status = TaskStatus::overdue,
                    .remark = u8("  先交初稿\n  再改定稿 "),
                    .workSummary = u8("\n已交初稿\n"),
                    .code = u8(" FW-2026-012 "),
                    .createdAt = localAt("2026-03-01 08:05:42")});
}

// A share sheet that refuses, after the text was handed to the clipboard.
class RefusingShareSheet final : public ShareSheet
{
public:
    QFuture<ShareHandOff> share(const QString &, const QList<ShareFile> &) override
    {
        // The error travels inside the future, not as a throw from share itself, so the caller
        // meets it when it waits on the result.
        return failedFuture<ShareHandOff>(std::make_exception_ptr(DeviceError(QStringLiteral("无法分享"))));
    }
};

}  // namespace

TEST(ChecklistNumbering, OrdinalsCountFromOneAndLinesMarkDoneItems)
{
    EXPECT_EQ(checklistOrdinal(0), QStringLiteral("1."));
    EXPECT_EQ(checklistOrdinal(2), QStringLiteral("3."));
    EXPECT_EQ(checklistOrdinal(11), QStringLiteral("12."));
    const QList<ChecklistItem> items = {ChecklistItem(u8("a"), u8("起草")), ChecklistItem(u8("b"), u8("盖章"), true)};
    EXPECT_EQ(numberedChecklistLines(items), (QStringList{u8("1. ☐ 起草"), u8("2. ☑ 盖章")}));
    EXPECT_TRUE(numberedChecklistLines({}).isEmpty());
}

TEST(TaskReport, PrintsEveryFilledSectionLineByLine)
{
    const std::vector<Attachment> attachments = {attachmentRow({.id = 1, .name = u8("初稿.docx")}),
                                                 attachmentRow({.id = 2, .name = u8("照片.jpg")})};
    const QList<TaskFieldEntry> fields = {{u8("文号"), u8("办〔2026〕3号")}, {u8("密级"), u8("普通")}};
    EXPECT_TRUE(
        matchesGolden(buildTaskPlainText(fullTask(), attachments, fields), "core/tasks/golden/task_report_full.txt"));
}

TEST(TaskReport, AnEmptyTaskGivesExactlyEightLines)
{
    const Task task = taskRow({.name = u8("空任务"),
                               .deadline = localAt("2026-03-06 18:00"),
                               .partners = u8("[]"),
                               .checklist = ColumnValue<QString>::null(),
                               .remark = u8("   "),
                               .workSummary = u8(" \n "),
                               .code = u8("  "),
                               .createdAt = localAt("2026-03-01 00:00")});
    // The first four lines come from the task's own values and the last four print 无 in place of
    // content. The blank remark and the blank code give no line at all, so blanks count as empty
    // there.
    const QStringList expected = {u8("【任务】空任务"),           u8("【状态】进行中"), u8("【登记】2026-03-01 00:00"),
                                  u8("【截止】2026-03-06 18:00"), u8("【子任务】无"),   u8("【附件】无"),
                                  u8("【通知清单】无"),           u8("【工作小结】无")};
    EXPECT_EQ(buildTaskPlainText(task, {}, {}), expected.join(QLatin1Char('\n')));
}

TEST(TaskReport, UnreadableChecklistAndPartnersPrintTheirNoneLines)
{
    const Task task = taskRow({.partners = u8("{broken"), .checklist = u8("not json")});
    const QStringList lines = buildTaskPlainText(task, {}, {}).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(u8("【子任务】无")));
    EXPECT_TRUE(lines.contains(u8("【通知清单】无")));
}

TEST(TaskReportSending, CopiesTheTextThenOpensTheShareSheet)
{
    const QString text = u8("【任务】报送");
    const ShareFile photo{QStringLiteral("/tmp/share/照片.jpg"), QStringLiteral("image/jpeg")};
    struct Case
    {
        QList<ShareFile> files;
        ShareHandOff handOff;  // where the sheet says it went
        TaskShareSend outcome;
    };
    // The outcome follows the place the sheet reports and, for shareSheet, whether files went
    // along: none gives systemShared, one photo gives systemSharedFiles. clipboardOnly gives
    // copiedOnly with or without a photo.
    const Case cases[] = {
        {{}, ShareHandOff::shareSheet, TaskShareSend::systemShared},
        {{photo}, ShareHandOff::shareSheet, TaskShareSend::systemSharedFiles},
        {{photo}, ShareHandOff::mail, TaskShareSend::systemSharedFiles},
        // A desktop without a mail program: the text stays copied, the pictures may be shown.
        {{}, ShareHandOff::clipboardOnly, TaskShareSend::copiedOnly},
        {{photo}, ShareHandOff::clipboardOnly, TaskShareSend::copiedOnly},
        {{photo}, ShareHandOff::fileManager, TaskShareSend::copiedFilesShown},
    };
    for (const Case &c : cases) {
        // Fresh fakes for each case keep the count of one call and the recorded text from carrying
        // over.
        FakeClipboard clipboard;
        FakeShareSheet sheet;
        sheet.handOff = c.handOff;
        QFuture<TaskShareSend> sent = sendTaskReport(clipboard, sheet, c.files, text);
        sent.waitForFinished();
        EXPECT_EQ(sent.result(), c.outcome);
        EXPECT_EQ(clipboard.text, text);
        EXPECT_EQ(sheet.calls, 1);
        EXPECT_EQ(sheet.sharedText, text);
        EXPECT_EQ(sheet.sharedFiles, c.files);
    }
}

TEST(TaskReportSending, AShareSheetFailureReachesTheCallerWithTheTextCopied)
{
    FakeClipboard clipboard;
    RefusingShareSheet sheet;
    QFuture<TaskShareSend> sent = sendTaskReport(clipboard, sheet, {}, u8("报告"));
    // waitForFinished rethrows the exception stored in the future, and the clipboard is read
    // afterwards to show that the copy was not undone.
    EXPECT_THROW(sent.waitForFinished(), DeviceError);
    EXPECT_EQ(clipboard.text, u8("报告"));
}

TEST(AttachmentCollection, TaskFilesGoToTheKnowledgeBaseAndRecordFilesAlsoToTheCabinet)
{
    EXPECT_EQ(attachmentCollectionTargets(qint64(5)), QStringList{u8("知识库")});
    EXPECT_EQ(attachmentCollectionTargets(std::nullopt), (QStringList{u8("文件柜"), u8("知识库")}));
    EXPECT_EQ(attachmentCollectionToastText(qint64(5)), u8("已归集知识库"));
    EXPECT_EQ(attachmentCollectionToastText(std::nullopt), u8("已存文件柜 · 已归集知识库"));

    // Known targets are worded in the order given and joined with a dot; an unknown one is
    // skipped. With no known target left, the toast falls back to 已保存.
    const std::pair<QStringList, const char *> toasts[] = {
        {{}, "已保存"},
        {{u8("回收站")}, "已保存"},
        {{u8("知识库"), u8("其他"), u8("文件柜")}, "已归集知识库 · 已存文件柜"},
    };
    for (const auto &[targets, toast] : toasts)
        EXPECT_EQ(collectionToastText(targets), u8(toast));
}
