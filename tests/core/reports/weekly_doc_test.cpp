/*
 * Checks the weekly report from collected material to finished blocks, and the labels around it.
 * Tasks and module records first go through collectWeeklyMaterial, which picks those of the week
 * and groups them; buildWeeklyDoc then fills the sections of a template in order, each by its
 * source. Expected documents are written out in full, so wording, numbering and order are all
 * fixed. The label tests cover dates, file names, the default week and the category choices.
 */
#include "core/reports/weekly_doc.h"
#include "core/reports/weekly_labels.h"
#include "report_rows.h"
#include "support/qt_printers.h"
#include "report_dates.h"

#include <gtest/gtest.h>

namespace {

GovBlock h1(const char *text)
{
    return {GovBlockKind::h1, u8(text)};
}

GovBlock body(const char *text)
{
    return {GovBlockKind::body, u8(text)};
}

// Builds a template from heading and source pairs; the third member of each section stays empty.
WeeklyTemplate templateOf(std::initializer_list<std::pair<const char *, WeeklySectionSource>> sections)
{
    WeeklyTemplate t{u8("测试"), {}};
    for (const auto &[heading, source] : sections)
        t.sections.append({u8(heading), source, {}});
    return t;
}

// The status is a parameter, so a task made here need not be done. The department is the same for
// all, which puts them into a single group of the department section.
Task doneTask(qint64 id, const char *name, const char *category, const char *assigned, TaskStatus status)
{
    return taskRow({.id = id,
                    .name = u8(name),
                    .category = u8(category),
                    .assignDate = localAt(assigned),
                    .status = status,
                    .department = u8("办公室")});
}

}  // namespace

TEST(WeeklyDoc, WithoutMaterialEverySectionGetsItsPlaceholder)
{
    const WeeklyMaterial empty = collectWeeklyMaterial({}, {}, kMonday, kFriday, {u8("任务")}, kNow);
    const WeeklyTemplate t = templateOf({{"一、概述", WeeklySectionSource::summary},
                                         {"二、详情", WeeklySectionSource::tasksVerbose},
                                         {"三、物资", WeeklySectionSource::supply},
                                         {"四、科室", WeeklySectionSource::department},
                                         {"五、计划", WeeklySectionSource::manual}});
    // The placeholder depends on the source: the department section has its own wording, and a
    // manual section has nothing to list and asks to be filled in.
    const GovDocument expected{
        {GovBlockKind::title, u8("工作梳理汇总")},
        {GovBlockKind::dateLine, u8("（2026年03月02日 — 2026年03月06日）")},
        h1("一、概述"),
        body("（本期无相关记录）"),
        h1("二、详情"),
        body("（本期无相关记录）"),
        h1("三、物资"),
        body("（本期无相关记录）"),
        h1("四、科室"),
        body("（本期无分科任务）"),
        h1("五、计划"),
        body("（待补充）"),
    };
    EXPECT_EQ(buildWeeklyDoc(empty, t), expected);
}

TEST(WeeklyDoc, SectionsListTheMaterialByTheirSource)
{
    const std::vector<Task> tasks{
        doneTask(1, "甲", "会议", "2026-03-02 09:00", TaskStatus::done),
        doneTask(2, "乙", "会议", "2026-03-03 09:00", TaskStatus::done),
        doneTask(3, "丙", "任务", "2026-03-03 09:00", TaskStatus::progress),
    };
    // A meeting record falls into the category 会议, the same as the first two tasks, so tasks and
    // records have to be merged there.
    const std::vector<ModuleItem> items{
        moduleRow({.module = WorkModule::meeting, .title = u8("例会"), .date = localAt("2026-03-04 14:00")})};
    const WeeklyMaterial material =
        collectWeeklyMaterial(tasks, items, kMonday, kFriday, {u8("会议"), u8("任务"), u8("公文")}, kNow);
    // The summary appears twice to show that building a section does not use up the material.
    const WeeklyTemplate t = templateOf({{"一、概述", WeeklySectionSource::summary},
                                         {"二、会议", WeeklySectionSource::meeting},
                                         {"三、公文", WeeklySectionSource::document},
                                         {"四、详情", WeeklySectionSource::tasksVerbose},
                                         {"五、科室", WeeklySectionSource::department},
                                         {"六、概述again", WeeklySectionSource::summary}});
    const GovDocument doc = buildWeeklyDoc(material, t);
    // 会议 counts 3 from two tasks and one record, 2 of them done. 任务 has none done, so that part is
    // left out, and 公文 is not mentioned because it is empty. The department section repeats tasks
    // listed earlier, but not the record, which has no department.
    const GovDocument expected{
        {GovBlockKind::title, u8("工作梳理汇总")},
        {GovBlockKind::dateLine, u8("（2026年03月02日 — 2026年03月06日）")},
        h1("一、概述"),
        body("本期工作涉及会议 共 3 项（已办结 2 项）、任务 共 1 项，具体情况如下。"),
        h1("二、会议"),
        body("1、甲（已办结）〔来源：口头〕"),
        body("2、乙（已办结）〔来源：口头〕"),
        body("3、例会〔会议时间：03-04 14:00〕"),
        h1("三、公文"),
        body("（本期无相关记录）"),
        // 会议 has its section of its own: the section of every category leaves it out.
        h1("四、详情"),
        body("任务："),
        body("1、丙（推进中）〔来源：口头〕"),
        h1("五、科室"),
        body("办公室："),
        body("1、甲（已办结）〔来源：口头〕"),
        body("2、乙（已办结）〔来源：口头〕"),
        body("3、丙（推进中）〔来源：口头〕"),
        h1("六、概述again"),
        body("本期工作涉及会议 共 3 项（已办结 2 项）、任务 共 1 项，具体情况如下。"),
    };
    EXPECT_EQ(doc, expected);
}

// A week of one meeting record, a 公文 task and a few others through the default template:
// every entry is listed once, the meeting and the 公文 task under their own sections only.
TEST(WeeklyDoc, TheDefaultTemplateListsEveryEntryOnce)
{
    const std::vector<Task> tasks{
        doneTask(1, "转发防汛通知", "公文", "2026-03-02 09:00", TaskStatus::progress),
        doneTask(2, "汛前检查", "防汛", "2026-03-03 09:00", TaskStatus::done),
        doneTask(3, "整理台账", "任务", "2026-03-04 09:00", TaskStatus::progress),
    };
    const std::vector<ModuleItem> items{
        moduleRow({.module = WorkModule::meeting, .title = u8("周例会"), .date = localAt("2026-03-05 15:00")})};
    // The options are the tasks' own categories, 公文, 防汛 and 任务, followed by the modules not yet
    // among them. The summary sentence names the categories in this same order.
    const WeeklyMaterial material =
        collectWeeklyMaterial(tasks, items, kMonday, kFriday, weeklyCategoryOptions(tasks), kNow);
    const GovDocument doc = buildWeeklyDoc(material, WeeklyTemplate::defaultTemplate());
    for (const char *title : {"转发防汛通知", "汛前检查", "整理台账", "周例会"}) {
        // Looks at body blocks only. The summary is one of them, but it names categories and not
        // titles, so it adds nothing to the count.
        const auto listed = std::count_if(doc.cbegin(), doc.cend(), [&](const GovBlock &block) {
            return block.kind == GovBlockKind::body && block.text.contains(u8(title));
        });
        EXPECT_EQ(listed, 1) << title;
    }
    // Numbering starts again at 1 under each category of the progress section and in each new
    // section.
    const GovDocument expected{
        {GovBlockKind::title, u8("工作梳理汇总")},
        {GovBlockKind::dateLine, u8("（2026年03月02日 — 2026年03月06日）")},
        h1("一、本周工作概述"),
        body("本期工作涉及公文 共 1 项、防汛 共 1 项（已办结 1 项）、任务 共 1 项、会议 共 1 项，具体情况如下。"),
        h1("二、重点工作进展"),
        body("防汛："),
        body("1、汛前检查（已办结）〔来源：口头〕"),
        body("任务："),
        body("1、整理台账（推进中）〔来源：口头〕"),
        h1("三、会议与协调"),
        body("1、周例会〔会议时间：03-05 15:00〕"),
        h1("四、文件流转"),
        body("1、转发防汛通知（推进中）〔来源：口头〕"),
        h1("五、下周工作计划"),
        body("（待补充）"),
    };
    EXPECT_EQ(doc, expected);

    // With nothing but module categories, the section of every category has its placeholder.
    const WeeklyMaterial meetingsOnly =
        collectWeeklyMaterial({}, items, kMonday, kFriday, weeklyCategoryOptions({}), kNow);
    const GovDocument onlyMeetings = buildWeeklyDoc(meetingsOnly, WeeklyTemplate::defaultTemplate());
    // Blocks 0 and 1 are the title and the dates, 2 and 3 the first heading and its summary, 4 the
    // second heading, so 5 is the text of the progress section.
    EXPECT_EQ(onlyMeetings.at(5), body("（本期无相关记录）"));
}

TEST(WeeklyLabels, DatesAndFileNamesUseTwoDigitParts)
{
    EXPECT_EQ(weekDateLabel(kMonday, localAt("2027-01-08 13:00")), u8("2026年03月02日 — 2027年01月08日"));
    EXPECT_EQ(weekDayLabel(localAt("2026-03-08 10:00")), u8("03-08 周日"));
    EXPECT_EQ(weeklyDocxFileName(kMonday, kFriday), u8("周报_2026-03-02_03-06.docx"));
    // The year is written for the start only, so a week running over New Year ends in plain 01-01.
    EXPECT_EQ(weeklyDocxFileName(localAt("2026-12-28 10:00"), localAt("2027-01-01 00:00")),
              u8("周报_2026-12-28_01-01.docx"));
}

TEST(WeeklyLabels, TheDefaultWeekRunsFromMondayToFridayOfNowsWeek)
{
    struct Case
    {
        const char *now;
        const char *monday;
    };
    // Monday at midnight is already in its own week. Sunday the 8th goes back six days to the 2nd,
    // and one hour after that case the next week begins.
    const Case cases[] = {
        {"2026-03-02 00:00", "2026-03-02 00:00"},
        {"2026-03-05 10:00", "2026-03-02 00:00"},
        {"2026-03-08 23:00", "2026-03-02 00:00"},  // a Sunday belongs to the week before
        {"2026-03-09 00:00", "2026-03-09 00:00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(mondayOf(localAt(c.now)), localAt(c.monday)) << c.now;
        const auto [start, end] = defaultWeekRange(localAt(c.now));
        EXPECT_EQ(start, localAt(c.monday));
        // The end is Friday at midnight, which names the day and not the last moment; the
        // collection counts that day as a whole.
        EXPECT_EQ(end, localAt(c.monday).addDays(4));
    }
}

TEST(WeeklyLabels, CategoryOptionsListTaskCategoriesThenTheModulesOnce)
{
    // Padded, blank and repeated categories: the names are trimmed, the blank one is dropped and
    // the first appearance decides the order.
    const std::vector<Task> tasks{taskRow({.category = u8(" 督办 ")}), taskRow({.category = u8("会议")}),
                                  taskRow({.category = u8("  ")}), taskRow({.category = u8("督办")})};
    EXPECT_EQ(distinctTaskCategories(tasks), (QStringList{u8("督办"), u8("会议")}));
    // 会议 is a task category already: it is offered once.
    EXPECT_EQ(weeklyCategoryOptions(tasks),
              (QStringList{u8("督办"), u8("会议"), u8("公文"), u8("外出"), u8("用章"), u8("物资")}));
    // Five modules are offered. Duty and schedule, 值班 and 日程, are not among them.
    EXPECT_EQ(weeklyCategoryOptions({}), (QStringList{u8("会议"), u8("公文"), u8("外出"), u8("用章"), u8("物资")}));
}

TEST(WeeklyDoc, BlockKindsTravelByTheirValueNames)
{
    // Goes over all the enum's values, so a kind added later is covered as well.
    for (GovBlockKind kind : EnumValues<GovBlockKind>::all)
        EXPECT_EQ(govBlockKindFromName(nameOf(kind)), kind);
    EXPECT_EQ(nameOf(GovBlockKind::dateLine), QStringLiteral("dateLine"));
    // Names are matched by case: h1 is a kind, H1 is not, and an unknown name gives nullopt.
    EXPECT_EQ(govBlockKindFromName(QStringLiteral("H1")), std::nullopt);
}
