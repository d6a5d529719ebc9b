#pragma once

#include "app_export.h"
#include "core/db/tasks_table.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The texts of the task detail that follow from a task and the time, made once per change.

// One span of the header's time line. tone names a palette colour ("success", "danger",
// "primary"), or is empty for the line's own secondary ink.
struct TimeLineSpan
{
    QString text;
    bool bold = false;
    QString tone;

    bool operator==(const TimeLineSpan &) const = default;
};

// "登记 03-01 · " then, for a done task, "办结 " and its completion day in bold green ("—"
// without one); otherwise "截止 " and the deadline day with the days left (" · 剩 3 天",
// green), " · 今天" (accent) or the days overdue (" · 逾 2 天", red), counted in calendar days
// from now's day.
LEDRA_APP_EXPORT QList<TimeLineSpan> headerTimeLine(const Task &task, const QDateTime &now);
// The trimmed category, "任务" when it is blank.
LEDRA_APP_EXPORT QString categoryBadgeText(const QString &category);
// The trimmed department; empty when there is none.
LEDRA_APP_EXPORT QString departmentBadgeText(const std::optional<QString> &department);
// The meta text of the work summary card: "更新于 MM-dd HH:mm" of the summary's time (the
// task's update time for the task's summary, a stage's own for a stage's) while the shown
// summary is not empty, "已记录" where no time is known, else "周报素材".
LEDRA_APP_EXPORT QString summaryMetaText(const QString &summary, const QDateTime &updatedAt);

// The status pill of a stage card.
struct StagePill
{
    QString text;
    // "primary", "success", "muted" or "warning".
    QString tone;

    bool operator==(const StagePill &) const = default;
};
// The pills of a task's stages from their progress (percent of done checklist rows), whatever
// stage is focused. The stage in hand is the first unfinished stage from the last stage with a
// done row on (the first stage while none has one): it is "进行中", unfinished stages before it
// "已结束", those after it "未开始", and every fully done stage "已完成". Once the task itself is
// done, its unfinished stages are all "已结束".
LEDRA_APP_EXPORT QList<StagePill> stagePills(const QList<int> &percents, bool taskDone);
// "2 附件 · 3 子任务 · 1 通知单位".
LEDRA_APP_EXPORT QString stageCountsLine(int attachments, int checklistItems, int notices);
