/*
 * Checks how tasks and module records become the material of a weekly report. Each task or record
 * is turned into an entry whose line() holds the text to print, and collectWeeklyMaterial keeps
 * the entries of the chosen days, grouped by category and by department. countWeeklyMaterial gives
 * only the sizes of the category groups and must agree with the full collection. Dates are built
 * from the local clock, with a few in UTC or at a fixed offset to test the edges of the week.
 */
#include "core/reports/weekly_material.h"
#include "report_rows.h"
#include "support/qt_printers.h"
#include "report_dates.h"

#include <gtest/gtest.h>

namespace {

Task task(qint64 id, const char *name, const char *category, const char *assigned)
{
    return taskRow({.id = id, .name = u8(name), .category = u8(category), .assignDate = localAt(assigned)});
}

// The default detail is an empty JSON object, a record without any details.
ModuleItem record(WorkModule module, const char *title, const char *date, const char *detail = "{}")
{
    return moduleRow({.module = module, .title = u8(title), .date = localAt(date), .detail = u8(detail)});
}

// Keeps the order of the entries, so a comparison checks the sorting as well as the selection.
QStringList titles(const QList<MaterialEntry> &entries)
{
    QStringList list;
    for (const MaterialEntry &entry : entries)
        list << entry.title;
    return list;
}

// Asks for every category the date tests use, so that an entry missing there is missing because of
// its date.
const QStringList kAllCategories{u8("任务"), u8("会议"), u8("公文"), u8("外出"),
                                 u8("用章"), u8("物资"), u8("值班"), u8("日程")};

}  // namespace

TEST(WeeklyMaterial, TasksBelongToTheWeekByTheirAssignDayOnly)
{
    struct Case
    {
        const char *assigned;
        const char *deadline;
        bool inWeek;
    };
    // The deadlines are chosen to mislead: one lies after the week of a task that counts, two lie
    // inside the week of tasks that do not. Friday 23:59 counts although kFriday is midnight.
    const Case cases[] = {
        {"2026-03-02 00:00", "2026-03-02 00:00", true},
        {"2026-03-06 23:59", "2026-03-20 00:00", true},
        {"2026-03-07 00:00", "2026-03-07 00:00", false},
        {"2026-03-01 23:59", "2026-03-03 00:00", false},  // a Sunday, deadline inside the week
        {"2026-03-08 12:00", "2026-03-04 00:00", false},
    };
    for (const Case &c : cases) {
        const Task t = taskRow({.name = u8("甲"), .assignDate = localAt(c.assigned), .deadline = localAt(c.deadline)});
        const WeeklyMaterial material = collectWeeklyMaterial({t}, {}, kMonday, kFriday, kAllCategories, kNow);
        // The tasks set no category, so this relies on taskRow filing them under 任务. A group
        // without entries has no key.
        EXPECT_EQ(material.byCategory.contains(u8("任务")), c.inWeek) << c.assigned;
    }
}

TEST(WeeklyMaterial, TheRangeCountsWholeDaysWhateverTheTimesOfDay)
{
    const Task t = task(1, "甲", "任务", "2026-03-06 21:00");
    // The bounds have times that would shut the task out if compared directly: Friday 21:00 is
    // later than the end at 08:00.
    const auto material =
        collectWeeklyMaterial({t}, {}, localAt("2026-03-02 18:00"), localAt("2026-03-06 08:00"), kAllCategories, kNow);
    EXPECT_EQ(titles(material.byCategory.value(u8("任务"))), QStringList{u8("甲")});
    // The start keeps its time of day; only the comparison goes by whole days.
    EXPECT_EQ(material.start, localAt("2026-03-02 18:00"));
}

TEST(WeeklyMaterial, EntriesAreBucketedInTheGivenCategoryOrderAndSortedByTime)
{
    const std::vector<Task> tasks{task(1, "乙", "会议", "2026-03-04 09:00"), task(2, "甲", "任务", "2026-03-03 09:00"),
                                  task(3, "空", "  ", "2026-03-03 09:00"), task(4, "丙", "其他", "2026-03-03 09:00")};
    const std::vector<ModuleItem> items{record(WorkModule::meeting, "例会", "2026-03-02 15:00"),
                                        record(WorkModule::schedule, "日程", "2026-03-03 09:00"),
                                        record(WorkModule::duty, "值守", "2026-03-03 09:00"),
                                        record(WorkModule::document, "来文", "2026-03-09 09:00")};
    // 日程 is asked for and still gets no group. 其他 is not asked for, so 丙 is left out, and 公文 has
    // no entry in this week.
    const QStringList categories{u8("会议"), u8("任务"), u8("日程"), u8("值班"), u8("公文")};
    const WeeklyMaterial material = collectWeeklyMaterial(tasks, items, kMonday, kFriday, categories, kNow);

    // A task category 会议 shares the bucket of the meeting records; schedule records never
    // count; the blank category is 未分类 and not asked for; the document is next week.
    EXPECT_EQ(material.byCategory.keys(), (QStringList{u8("会议"), u8("任务"), u8("值班")}));
    // Tasks and records are sorted together by time: the record is from the 2nd, the task from the
    // 4th.
    EXPECT_EQ(titles(material.byCategory.value(u8("会议"))), (QStringList{u8("例会"), u8("乙")}));

    const auto withUnsorted = collectWeeklyMaterial(tasks, items, kMonday, kFriday, {u8("未分类")}, kNow);
    EXPECT_EQ(titles(withUnsorted.byCategory.value(u8("未分类"))), QStringList{u8("空")});
}

TEST(WeeklyMaterial, DepartmentsAreOrderedByTheirEarliestEntry)
{
    // The name is the id as text, so the titles compared below show which tasks came out.
    auto inDept = [](qint64 id, const char *assigned, const char *dept) {
        return taskRow({.id = id,
                        .name = QString::number(id),
                        .category = u8("任务"),
                        .assignDate = localAt(assigned),
                        .department = u8(dept)});
    };
    // 办公室 comes first through task 3 of 3 March, ahead of 财务科 on the 4th, although its task 1 is
    // the latest of all. Tasks with a blank or no department make no group, however early they
    // are.
    const std::vector<Task> tasks{inDept(1, "2026-03-05 09:00", "办公室"), inDept(2, "2026-03-04 09:00", " 财务科 "),
                                  inDept(3, "2026-03-03 09:00", "办公室"), inDept(4, "2026-03-02 09:00", "   "),
                                  task(5, "无科室", "任务", "2026-03-02 08:00")};
    const std::vector<ModuleItem> items{record(WorkModule::meeting, "会", "2026-03-02 08:00")};
    const WeeklyMaterial material =
        collectWeeklyMaterial(tasks, items, kMonday, kFriday, {u8("任务"), u8("会议")}, kNow);
    // The meeting record is among the earliest entries but has no department, so it adds no key.
    EXPECT_EQ(material.byDepartment.keys(), (QStringList{u8("办公室"), u8("财务科")}));
    EXPECT_EQ(titles(material.byDepartment.value(u8("办公室"))), (QStringList{u8("3"), u8("1")}));
}

TEST(WeeklyMaterial, ATaskLineCarriesItsStatusSourceNotesAndPartners)
{
    struct Case
    {
        TasksCompanion fields;
        const char *line;
    };
    // The overdue case reads 3 days from 2 to 5 March, although only 58 hours have passed since
    // the deadline. Partners may be objects or plain strings: A, B and C make 3, and only those
    // marked as received are named. Blank remarks and partner text that is not JSON leave their
    // part out.
    const Case cases[] = {
        {{.name = u8("甲"), .source = TaskSource::meeting, .status = TaskStatus::progress},
         "甲（推进中）〔来源：会议〕"},
        {{.name = u8("乙"),
          .source = TaskSource::document,
          .status = TaskStatus::done,
          .remark = u8("  备忘 "),
          .workSummary = u8(" 已完成 ")},
         "乙（已办结）〔来源：收发文〕〔备注：备忘〕〔小结：已完成〕"},
        {{.name = u8("丙"),
          .deadline = localAt("2026-03-02 23:59:59"),
          .status = TaskStatus::overdue,
          .remark = u8("   ")},
         "丙（已超期（超期 3 天））〔来源：口头〕"},
        {{.name = u8("丁"), .partners = u8(R"([{"name":"A","received":true},"B",{"name":"C","received":true}])")},
         "丁（推进中）〔来源：口头〕〔配合单位 3 家，A、C已反馈〕"},
        {{.name = u8("戊"), .partners = u8(R"(["A","B"])")}, "戊（推进中）〔来源：口头〕〔配合单位 2 家〕"},
        {{.name = u8("己"), .partners = u8("not json")}, "己（推进中）〔来源：口头〕"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(taskToEntry(taskRow(c.fields), kNow).line(), u8(c.line));
}

TEST(WeeklyMaterial, ATaskEntryKeepsItsTrimmedCategoryAndDepartment)
{
    const MaterialEntry entry = taskToEntry(
        taskRow({.name = u8("甲"), .category = u8(" 会议 "), .assignDate = kMonday, .department = u8(" 办公室 ")}),
        kNow);
    EXPECT_EQ(entry.kind, u8("task"));
    EXPECT_EQ(entry.category, u8("会议"));
    EXPECT_EQ(entry.department, u8("办公室"));
    EXPECT_EQ(entry.time, kMonday);
    // A blank category gets a name of its own, while a missing department stays nullopt.
    EXPECT_EQ(taskToEntry(taskRow({.category = u8(" ")}), kNow).category, u8("未分类"));
    EXPECT_EQ(taskToEntry(taskRow({.department = ColumnValue<QString>::null()}), kNow).department, std::nullopt);
}

TEST(WeeklyMaterial, ARecordLineCarriesTheDetailsOfItsModule)
{
    struct Case
    {
        WorkModule module;
        const char *detail;
        const char *category;
        const char *line;
    };
    // Values are trimmed and empty ones left out. The car is mentioned only for 是. Supply falls
    // back to 入库 and a quantity of 1, even when the detail is not JSON, and duty prints none of
    // its details. An array is valid JSON but not an object, so the meeting keeps just its time.
    const Case cases[] = {
        {WorkModule::meeting, R"({"place":" 三楼 ","receiver":"","remark":"带材料"})", "会议",
         "题〔会议时间：03-04 14:30〕〔地点：三楼〕〔备注：带材料〕"},
        {WorkModule::document,
         R"({"no":"明电〔2026〕45号","direction":"收文","sourceUnit":"市委","docKind":"通知","remark":" "})", "公文",
         "题〔编号：明电〔2026〕45号〕〔类型：收文〕〔来源单位：市委〕〔文种：通知〕"},
        {WorkModule::trip,
         R"({"type":"外出调研","place":"甲镇","members":"张三","summary":"摘","useCar":"是","remark":"备"})", "外出",
         "题〔类型：外出调研〕〔地点：甲镇〕〔参与人员：张三〕〔摘要：摘〕〔用车〕〔备注：备〕"},
        {WorkModule::trip, R"({"useCar":"否"})", "外出", "题"},
        {WorkModule::seal, R"({"user":"李四","approver":"王五"})", "用章",
         "题〔用章人：李四〕〔审批人：王五〕〔时间：03-04 14:30〕"},
        {WorkModule::supply, R"({"spec":"N95","kind":"领用","qty":3,"handler":"赵六"})", "物资",
         "题〔规格：N95〕〔领用 × 3〕〔经手人：赵六〕"},
        {WorkModule::supply, "{}", "物资", "题〔入库 × 1〕"},
        {WorkModule::supply, "not json", "物资", "题〔入库 × 1〕"},
        {WorkModule::duty, R"({"person":"甲","remark":"x"})", "值班", "题"},
        {WorkModule::meeting, "[1]", "会议", "题〔会议时间：03-04 14:30〕"},
    };
    for (const Case &c : cases) {
        const MaterialEntry entry = moduleToEntry(record(c.module, "题", "2026-03-04 14:30", c.detail));
        EXPECT_EQ(entry.line(), u8(c.line)) << c.detail;
        EXPECT_EQ(entry.category, u8(c.category));
        EXPECT_EQ(entry.kind, nameOf(c.module));
        // Records have neither a status nor a department, which is why their lines begin with the
        // bare title and they stay out of the department groups.
        EXPECT_TRUE(entry.status.isEmpty());
        EXPECT_EQ(entry.department, std::nullopt);
    }
}

// A multi-stage task reports the summary of each stage as its detail shows it: the first stage
// falls back to the task's own summary, a stage without one is left out, and a task without a
// record keeps its one summary.
TEST(WeeklyMaterial, AMultiStageTaskReportsTheSummaryOfEachStage)
{
    const Task staged = taskRow(
        {.id = 7, .name = u8("甲"), .category = u8("任务"), .assignDate = kMonday, .workSummary = u8("方案初稿已成")});
    const Task single = taskRow(
        {.id = 8, .name = u8("乙"), .category = u8("任务"), .assignDate = kMonday, .workSummary = u8("已报送")});
    // Only the second stage has a summary here: the first has to borrow the task's own, and the
    // third has none to show.
    StageTextMap sums;
    sums.set(QStringLiteral("st2"), u8(" 彩排两次 "));
    TaskStagesMap stages;
    // Stage records are looked up by the task's id as text. Task 8 has no record, so it is printed
    // as a single-stage task.
    stages.set(QStringLiteral("7"), TaskStageRecord({TaskStage(QStringLiteral("st1"), u8("筹备期")),
                                                     TaskStage(QStringLiteral("st2"), u8("实施期")),
                                                     TaskStage(QStringLiteral("st3"), u8("总结"))},
                                                    sums));
    const WeeklyMaterial material =
        collectWeeklyMaterial({staged, single}, {}, kMonday, kFriday, {u8("任务")}, kNow, stages);
    const QList<MaterialEntry> entries = material.byCategory.value(u8("任务"));
    // Stops here on a wrong count, since the next lines read both entries by index.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].line(), u8("甲（推进中）〔来源：口头〕〔筹备期小结：方案初稿已成〕〔实施期小结：彩排两次〕"));
    EXPECT_EQ(entries[1].line(), u8("乙（推进中）〔来源：口头〕〔小结：已报送〕"));

    // The first stage's own summary replaces the task's.
    sums.set(QStringLiteral("st1"), u8("方案定稿"));
    // The map still holds a summary for st2, but this record has no such stage, so nothing of it
    // is printed: the stages lead, not the summaries.
    const MaterialEntry own =
        taskToEntry(staged, kNow, TaskStageRecord({TaskStage(QStringLiteral("st1"), u8("筹备期"))}, sums));
    EXPECT_EQ(own.line(), u8("甲（推进中）〔来源：口头〕〔筹备期小结：方案定稿〕"));
}

TEST(WeeklyMaterial, TheCountsOfEachCategoryMatchTheEntriesCollectedOverTheSameDays)
{
    // Times of the bounds' local clock, of UTC and of a fixed offset, on and around the edges.
    const QDateTime utcSunday = localAt("2026-03-01 23:30").toUTC();
    // Saturday 00:30 on the local clock, rewritten at eleven hours behind UTC. In a local zone
    // well ahead of that, its own date reads Friday, and taking that date without conversion would
    // move the task into the week.
    const QDateTime offsetSaturday = localAt("2026-03-07 00:30").toOffsetFromUtc(-11 * 3600);
    const std::vector<Task> tasks{
        task(1, "甲", "任务", "2026-03-02 00:00"),
        task(2, "乙", " 任务 ", "2026-03-06 23:59"),
        task(3, "丙", "", "2026-03-04 12:00"),
        task(4, "丁", "其他", "2026-03-07 00:00"),
        task(5, "戊", "其他", "2026-03-01 23:59"),
        taskRow({.id = 6, .name = u8("己"), .category = u8("任务"), .assignDate = utcSunday}),
        taskRow({.id = 7, .name = u8("庚"), .category = u8("其他"), .assignDate = offsetSaturday})};
    const std::vector<ModuleItem> items{record(WorkModule::meeting, "例会", "2026-03-02 15:00"),
                                        record(WorkModule::schedule, "日程", "2026-03-03 09:00"),
                                        record(WorkModule::duty, "值守", "2026-03-03 09:00"),
                                        record(WorkModule::supply, "领用", "2026-03-06 18:00"),
                                        record(WorkModule::document, "来文", "2026-03-09 09:00")};
    // Has to name every category in the data above: one left out would be missing from the
    // collection but still be counted, and the comparison below would fail.
    const QStringList every{u8("任务"), u8("其他"), u8("未分类"), u8("会议"),
                            u8("公文"), u8("物资"), u8("值班"),   u8("日程")};
    // The second range starts later in the day than it ends and must still cover all of 2 March.
    // The others end just before the week, begin on its last day or enclose it entirely.
    const std::pair<const char *, const char *> ranges[] = {
        {"2026-03-02 00:00", "2026-03-06 00:00"}, {"2026-03-02 18:00", "2026-03-02 08:00"},
        {"2026-02-23 00:00", "2026-03-01 00:00"}, {"2026-03-06 00:00", "2026-03-13 00:00"},
        {"2026-03-01 00:00", "2026-03-09 00:00"},
    };
    for (const auto &[start, end] : ranges) {
        const WeeklyMaterial material = collectWeeklyMaterial(tasks, items, localAt(start), localAt(end), every, kNow);
        // The expected numbers come from the full collection and are not written by hand, so this
        // holds the two functions together. A category without entries must be absent from both.
        QHash<QString, int> expected;
        for (const QString &category : material.byCategory.keys())
            expected.insert(category, int(material.byCategory.value(category).size()));
        EXPECT_EQ(countWeeklyMaterial(tasks, items, localAt(start), localAt(end)), expected) << start << " " << end;
    }
    // A trimmed category shares the bucket; a blank one counts as 未分类; schedules never count.
    const QHash<QString, int> week = countWeeklyMaterial(tasks, items, kMonday, kFriday);
    // Tasks 1 and 2, the second with a padded category. Task 6 has the same category but falls on
    // Sunday by the local clock.
    EXPECT_EQ(week.value(u8("任务")), 2);
    EXPECT_EQ(week.value(u8("未分类")), 1);
    EXPECT_FALSE(week.contains(u8("日程")));
}
