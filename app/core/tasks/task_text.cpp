/*
 * Turns a task into a labelled plain-text report and sends such a text out of the application. The
 * report is collected as a list of lines: the builder adds the plain fields itself, and one helper
 * each adds the checklist, the attachments and the notices, before all lines are joined. Sending
 * is separate and takes any text: the clipboard is filled first, then the share sheet is called,
 * and its answer is translated into the outcome for the caller.
 */
#include "core/tasks/task_text.h"

#include "core/models/partner_unit.h"
#include "core/platform/ready_future.h"
#include "core/utils/date_utils.h"

#include <algorithm>

namespace {

// "2026-03-05 18:00", or the date alone for an end-of-day time (a deadline without a time).
QString fmtDateTime(const QDateTime &time)
{
    // The year is put in front because fmtMd gives the month and day only.
    const QString date = QString::number(time.date().year()) + QLatin1Char('-') + fmtMd(time);
    if (isEndOfDay(time))
        return date;
    return date + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm"));
}

void appendChecklist(QStringList &lines, const Task &task)
{
    const QList<ChecklistItem> items = ChecklistItem::listFromJson(task.checklist());
    const std::optional<ChecklistSummary> summary = ChecklistItem::summary(items);
    // No summary means there are no counts to print, so the section shrinks to its "无" line.
    if (!summary) {
        lines << QStringLiteral("【子任务】无");
        return;
    }
    lines << QStringLiteral("【子任务】%1/%2").arg(summary->done).arg(summary->total);
    lines << numberedChecklistLines(items);
}

void appendAttachments(QStringList &lines, const std::vector<Attachment> &attachments)
{
    if (attachments.empty()) {
        lines << QStringLiteral("【附件】无");
        return;
    }
    lines << QStringLiteral("【附件】共 %1 个").arg(attachments.size());
    for (const Attachment &attachment : attachments)
        lines << QStringLiteral("- ") + attachment.name();
}

void appendNotices(QStringList &lines, const Task &task)
{
    const QList<PartnerUnit> units = PartnerUnit::listFromJson(task.partners());
    if (units.isEmpty()) {
        lines << QStringLiteral("【通知清单】无");
        return;
    }
    const auto received = std::count_if(units.begin(), units.end(), [](const PartnerUnit &u) { return u.received(); });
    lines << QStringLiteral("【通知清单】已收到 %1/%2").arg(received).arg(units.size());
    for (const PartnerUnit &unit : units) {
        QString line = (unit.received() ? QStringLiteral("☑ ") : QStringLiteral("☐ ")) + unit.name();
        // A contact made of blanks counts as none, so no dangling separator is printed.
        const QString contact = unit.contact().trimmed();
        if (!contact.isEmpty())
            line += QStringLiteral(" · ") + contact;
        lines << line;
    }
}

}  // namespace

QString checklistOrdinal(qsizetype index)
{
    return QString::number(index + 1) + QLatin1Char('.');
}

QStringList numberedChecklistLines(const QList<ChecklistItem> &items)
{
    QStringList lines;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ChecklistItem &item = items[i];
        lines << checklistOrdinal(i) + (item.done() ? QStringLiteral(" ☑ ") : QStringLiteral(" ☐ ")) + item.text();
    }
    return lines;
}

QString buildTaskPlainText(const Task &task, const std::vector<Attachment> &attachments,
                           const QList<TaskFieldEntry> &fieldEntries)
{
    QStringList lines;
    lines << QStringLiteral("【任务】") + task.name();
    lines << QStringLiteral("【状态】") + labelOf(task.status());
    lines << QStringLiteral("【登记】") + fmtDateTime(task.createdAt());
    lines << QStringLiteral("【截止】") + fmtDateTime(task.deadline());
    // A blank code or remark leaves its label out entirely, whereas the sections from the
    // checklist on print "无" when they have nothing.
    const QString code = task.code().trimmed();
    if (!code.isEmpty())
        lines << QStringLiteral("【编号】") + code;
    for (const auto &[label, value] : fieldEntries)
        lines << label + QStringLiteral("：") + value;
    const QString remark = task.remark().trimmed();
    // The label and the remark are two separate lines, so a remark with line breaks of its own
    // starts at the left edge.
    if (!remark.isEmpty())
        lines << QStringLiteral("【备注】") << remark;
    appendChecklist(lines, task);
    appendAttachments(lines, attachments);
    appendNotices(lines, task);
    const QString summary = task.workSummary().trimmed();
    if (summary.isEmpty())
        lines << QStringLiteral("【工作小结】无");
    else
        lines << QStringLiteral("【工作小结】") << summary;
    return lines.join(QLatin1Char('\n'));
}

QFuture<TaskShareSend> sendTaskReport(Clipboard &clipboard, ShareSheet &shareSheet, const QList<ShareFile> &files,
                                      const QString &text)
{
    // An exception from the clipboard is turned into a failed future, so the caller meets it the
    // same way as a failure of the sheet. The sheet is not opened in that case.
    try {
        clipboard.setText(text);
    } catch (...) {
        return failedFuture<TaskShareSend>(std::current_exception());
    }
    // Noted as a plain bool before the call, because the continuation may run after this function
    // has returned, when the referenced file list may no longer exist.
    const bool withFiles = !files.isEmpty();
    return shareSheet.share(text, files).then([withFiles](ShareHandOff handOff) {
        switch (handOff) {
        case ShareHandOff::fileManager:
            return TaskShareSend::copiedFilesShown;
        case ShareHandOff::clipboardOnly:
            return TaskShareSend::copiedOnly;
        // Both count as handed to the system, and only here do the files matter: a mail with two
        // files gives systemSharedFiles, while clipboardOnly gives copiedOnly even when files were
        // passed.
        case ShareHandOff::shareSheet:
        case ShareHandOff::mail:
            break;
        }
        return withFiles ? TaskShareSend::systemSharedFiles : TaskShareSend::systemShared;
    });
}
