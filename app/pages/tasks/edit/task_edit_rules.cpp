#include "pages/tasks/edit/task_edit_rules.h"

#include "core/attachments/attachment_collection.h"
#include "core/files/external_file_rules.h"
#include "core/utils/date_utils.h"

namespace {

constexpr int kDropBatchLimit = 5;
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

QDateTime endOfDay(const QDate &date)
{
    return QDateTime(date, QTime(23, 59, 59));
}

}  // namespace

QDateTime defaultDeadlineForNewTask(const QDateTime &now)
{
    return endOfDay(now.addMSecs(2 * kDayMs).date());
}

QDateTime quickDateDeadline(const QDateTime &now, int days)
{
    return endOfDay(now.addMSecs(days * kDayMs).date());
}

QuickDate quickDateOf(const QDateTime &deadline, const QDateTime &now)
{
    if (!isEndOfDay(deadline))
        return QuickDate::custom;
    for (int n = 0; n < 3; ++n) {
        if (deadline.date() == now.addMSecs(n * kDayMs).date())
            return static_cast<QuickDate>(n);
    }
    return QuickDate::custom;
}

QString formatAttachmentBytes(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1'048'576)
        return QStringLiteral("%1 KB").arg(bytes / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(bytes / 1'048'576.0, 0, 'f', 1);
}

QString taskFormSnapshot(const TaskFormValues &values)
{
    QStringList parts{values.name,
                      values.remark,
                      values.category,
                      values.department.value_or(QString()),
                      values.deadline.toString(Qt::ISODate),
                      values.unitsJson,
                      values.checklistJson,
                      values.repeatRule.value_or(QString())};
    parts += values.fieldTexts;
    return parts.join(QChar(0));
}

DroppedBatch screenDroppedBatch(const QList<ExternalDroppedFile> &files, int unreadable)
{
    DroppedBatch batch;
    if (files.isEmpty() && unreadable <= 0)
        return batch;
    const qsizetype overBatch = std::max<qsizetype>(0, files.size() - kDropBatchLimit);
    int refused = 0;
    int tooLarge = 0;
    int system = 0;
    for (const ExternalDroppedFile &file : files.mid(0, kDropBatchLimit)) {
        if (file.systemFile)
            ++system;
        else if (file.refusedType())
            ++refused;
        else if (file.size > kExternalFileMaxBytes)
            ++tooLarge;
        else
            batch.accepted.append(file);
    }
    QStringList reasons;
    if (overBatch > 0)
        reasons << QStringLiteral("超单批上限 %1 个").arg(overBatch);
    if (refused > 0)
        reasons << QStringLiteral("类型不支持 %1 个").arg(refused);
    if (tooLarge > 0)
        reasons << QStringLiteral("超 20MB %1 个").arg(tooLarge);
    if (unreadable > 0)
        reasons << QStringLiteral("无法读取 %1 个").arg(unreadable);
    if (system > 0)
        reasons << QStringLiteral("指向系统目录（/proc、/sys、/dev）%1 个").arg(system);
    const QString joined = reasons.join(QStringLiteral("、"));
    batch.anyAccepted = !batch.accepted.isEmpty();
    if (batch.anyAccepted) {
        batch.message = QStringLiteral("已添加 %1 个待挂附件").arg(batch.accepted.size());
        if (!reasons.isEmpty())
            batch.message += QStringLiteral(" · 跳过：") + joined;
    } else {
        batch.message = QStringLiteral("未添加附件 · ") + joined;
    }
    return batch;
}

QString taskSavedMessage(bool isEdit, const std::optional<QString> &ruleCategory, int photoCount, int fileCount,
                         qint64 taskId)
{
    QString message;
    if (isEdit)
        message = QStringLiteral("任务已更新");
    else if (ruleCategory)
        message = QStringLiteral("任务已创建 · 按规则归入「%1」").arg(*ruleCategory);
    else
        message = QStringLiteral("任务已创建");
    const QString collected = attachmentCollectionToastText(taskId);
    if (photoCount > 0)
        message += QStringLiteral(" · 已存 %1 张现场照片 · %2").arg(photoCount).arg(collected);
    if (fileCount > 0)
        message += QStringLiteral(" · 已存 %1 个附件 · %2").arg(fileCount).arg(collected);
    return message;
}
