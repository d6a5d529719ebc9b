#pragma once

#include "core/tasks/task_line_item.h"

#include <QDateTime>

// Task rows for the task view tests and screenshots, as the timeline builder would prepare
// them on Friday 6 March 2026 at 10:00.
namespace fixtures {

inline QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

inline const QDateTime kNow = at("2026-03-06 10:00");

struct Row
{
    qint64 id;
    const char *title;
    const char *when;
    TimelineBucket bucket;
    TaskStatus status;
    const char *time;
    QList<SubPart> parts;
    const char *checklist = nullptr;
    bool checklistAllDone = false;
    bool hasAttachments = false;
    bool isDemo = false;
};

inline TaskLineItem item(const Row &row)
{
    TaskLineFields item;
    item.id = row.id;
    item.title = QString::fromUtf8(row.title);
    item.when = QString::fromUtf8(row.when);
    item.bucket = row.bucket;
    item.status = row.status;
    item.time = at(row.time);
    item.parts = row.parts;
    if (row.checklist) {
        item.checklistSummary = QString::fromUtf8(row.checklist);
        item.checklistText = QStringLiteral("清单");
    }
    item.checklistAllDone = row.checklistAllDone;
    item.hasAttachments = row.hasAttachments;
    item.isDemo = row.isDemo;
    return item;
}

inline SubPart part(const char *text, std::optional<QColor> color = std::nullopt, bool emphasis = false)
{
    return {QString::fromUtf8(text), emphasis, color};
}

inline QList<TimelineGroupData> timelineGroups()
{
    using B = TimelineBucket;
    using S = TaskStatus;
    const QColor document = QColor::fromRgba(0xFF5856D6);
    const QColor meeting = QColor::fromRgba(0xFF0A84FF);
    const QColor supply = QColor::fromRgba(0xFFFF9F0A);
    return {
        {B::overdue,
         {item({11,
                "整理三季度党建工作台账",
                "超期 3 天",
                B::overdue,
                S::overdue,
                "2026-03-03 23:59",
                {part("登记 02-20"), part(" · 办公室"), part(" · 公文", document)},
                "子任务 1/3",
                false,
                true}),
          item({12,
                "报送安全生产月报",
                "超期 12 天",
                B::overdue,
                S::progress,
                "2026-02-22 17:00",
                {part("登记 02-10")}})},
         QStringLiteral("已超期")},
        {B::today,
         {item({21,
                "起草周例会纪要",
                "今天",
                B::today,
                S::progress,
                "2026-03-06 23:59",
                {part("登记 03-05"), part(" · 综合科"), part(" · 会议", meeting)},
                nullptr,
                false,
                false,
                true}),
          item({22,
                "核对本周用章登记",
                "17:30 前",
                B::today,
                S::progress,
                "2026-03-06 17:30",
                {part("登记 03-04")},
                "子任务 2/2",
                true})},
         QStringLiteral("今天 · 03-06 周五")},
        {B::later,
         {item({31,
                "筹备春季运动会物资",
                "剩 4 天",
                B::later,
                S::progress,
                "2026-03-10 12:00",
                {part("登记 03-01"), part(" · 工会"), part(" · 物资", supply),
                 part(" · 预算 3 万元", std::nullopt, true)}}),
          item({32,
                "回复区政府关于基层减负调研函并附近三年统计数据和典型案例材料",
                "剩 9 天",
                B::later,
                S::progress,
                "2026-03-15 23:59",
                {part("登记 03-02"), part(" · 备注里有 <b>尖括号</b> & 符号")},
                nullptr,
                false,
                true})},
         QStringLiteral("明天及后续")},
        {B::done,
         {item({41, "提交年度述职报告", "超期 2 天", B::done, S::done, "2026-03-04 16:20", {part("登记 02-26")}})},
         QStringLiteral("已办结")},
    };
}

inline QList<TaskLineItem> todoItems()
{
    using B = TimelineBucket;
    using S = TaskStatus;
    return {
        item({51, "联系印刷厂确认台历样稿", "刚刚", B::later, S::progress, "2026-03-09 12:00", {part("登记 03-06")}}),
        item({52,
              "补交差旅报销单据",
              "3 天前",
              B::overdue,
              S::overdue,
              "2026-03-03 18:00",
              {part("登记 03-03"), part(" · 财务科"), part(" · 外出", QColor::fromRgba(0xFF30B15C))},
              nullptr,
              false,
              true}),
        item({53,
              "准备下周党课讲稿",
              "昨天",
              B::today,
              S::progress,
              "2026-03-06 23:59",
              {part("登记 03-05")},
              "子任务 0/2"}),
        item({54,
              "更新科室通讯录",
              "2 天前",
              B::done,
              S::done,
              "2026-03-05 09:10",
              {part("登记 03-04")},
              "子任务 3/3",
              true}),
        item({55, "归档二月份收文", "02-27", B::done, S::done, "2026-03-02 15:00", {part("登记 02-27")}}),
    };
}

}  // namespace fixtures
