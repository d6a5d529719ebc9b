#include "pages/tasks/detail/task_detail_texts.h"

#include "core/utils/date_utils.h"

QList<TimeLineSpan> headerTimeLine(const Task &task, const QDateTime &now)
{
    QList<TimeLineSpan> spans{{QStringLiteral("登记 ") + fmtMd(task.createdAt()), false, {}},
                              {QStringLiteral(" · "), false, {}}};
    if (task.status() == TaskStatus::done) {
        spans.append({QStringLiteral("办结 "), false, {}});
        spans.append(
            {task.completedAt() ? fmtMd(*task.completedAt()) : QStringLiteral("—"), true, QStringLiteral("success")});
        return spans;
    }
    spans.append({QStringLiteral("截止 ") + fmtMd(task.deadline()), false, {}});
    const int days = daysUntil(task.deadline(), now);
    if (days < 0)
        spans.append({QStringLiteral(" · 逾 %1 天").arg(-days), true, QStringLiteral("danger")});
    else if (days == 0)
        spans.append({QStringLiteral(" · 今天"), true, QStringLiteral("primary")});
    else
        spans.append({QStringLiteral(" · 剩 %1 天").arg(days), true, QStringLiteral("success")});
    return spans;
}

QString categoryBadgeText(const QString &category)
{
    const QString trimmed = category.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("任务") : trimmed;
}

QString departmentBadgeText(const std::optional<QString> &department)
{
    return department.value_or(QString()).trimmed();
}

QString summaryMetaText(const QString &summary, const QDateTime &updatedAt)
{
    if (summary.isEmpty())
        return QStringLiteral("周报素材");
    // A stage summary written before stage summaries kept their time.
    if (!updatedAt.isValid())
        return QStringLiteral("已记录");
    return QStringLiteral("更新于 ") + updatedAt.toString(QStringLiteral("MM-dd HH:mm"));
}

QList<StagePill> stagePills(const QList<int> &percents, bool taskDone)
{
    // The stage in hand: the first unfinished one from the last stage with a done row on.
    qsizetype current = 0;
    for (qsizetype i = percents.size() - 1; i >= 0; --i) {
        if (percents[i] > 0) {
            current = i;
            break;
        }
    }
    while (current < percents.size() && percents[current] >= 100)
        ++current;
    QList<StagePill> pills;
    for (qsizetype i = 0; i < percents.size(); ++i) {
        if (percents[i] >= 100)
            pills.append({QStringLiteral("已完成"), QStringLiteral("success")});
        else if (i < current || taskDone)
            pills.append({QStringLiteral("已结束"), QStringLiteral("muted")});
        else if (i == current)
            pills.append({QStringLiteral("进行中"), QStringLiteral("primary")});
        else
            pills.append({QStringLiteral("未开始"), QStringLiteral("warning")});
    }
    return pills;
}

QString stageCountsLine(int attachments, int checklistItems, int notices)
{
    return QStringLiteral("%1 附件 · %2 子任务 · %3 通知单位").arg(attachments).arg(checklistItems).arg(notices);
}
