/*
 * Selects the tasks and module items of a span of days and groups them for the weekly report.
 * collectWeeklyMaterial tests each date with DayBounds, turns what passes into a MaterialEntry and
 * keeps the wanted categories. It then groups the same entries twice, by category and, for tasks,
 * by department. countWeeklyMaterial uses the same bounds and category names without building
 * entries, so its numbers agree with the buckets. Times within a bucket ascend.
 */
#include "core/reports/weekly_material.h"

#include "core/records/module_detail.h"
#include "core/rules/work_categories.h"
#include "core/models/partner_unit.h"
#include "core/stages/task_stage_rules.h"
#include "core/utils/date_utils.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using Detail = QHash<QString, QString>;

QString bracketed(const QString &text)
{
    return QStringLiteral("〔") + text + QStringLiteral("〕");
}

// Holds bare pointers, so label and key must outlive the call; the string literals used below do.
// Keys are read as Latin-1, labels as UTF-16.
struct DetailField
{
    const char16_t *label;
    const char *key;
};

// "〔label：value〕" of each detail field in order, leaving out those absent or blank.
void addFields(QStringList &extras, const Detail &detail, std::initializer_list<DetailField> fields)
{
    for (const DetailField &field : fields) {
        // An absent key gives an empty string, so it is dropped in the same way as a blank value.
        const QString value = detail.value(QString::fromLatin1(field.key)).trimmed();
        if (!value.isEmpty())
            extras.append(bracketed(QString::fromUtf16(field.label) + QStringLiteral("：") + value));
    }
}

// Unlike addFields, this adds its note in every case; an invalid time leaves nothing after the
// colon.
void addTime(QStringList &extras, const QString &label, const QDateTime &time)
{
    extras.append(bracketed(label + QStringLiteral("：") + time.toString(QStringLiteral("MM-dd HH:mm"))));
}

QString statusPhrase(const Task &task, const QDateTime &now)
{
    switch (task.status()) {
    case TaskStatus::done:
        // summarySentence counts finished entries by this exact text, so the two must change
        // together.
        return QStringLiteral("已办结");
    case TaskStatus::overdue:
        return QStringLiteral("已超期（超期 %1 天）").arg(overdueDays(task.deadline(), now));
    case TaskStatus::progress:
        break;
    }
    return QStringLiteral("推进中");
}

QString partnersPhrase(const QList<PartnerUnit> &partners)
{
    // The closing bracket is added last, whether or not anyone has answered. With three units, of
    // which 甲 and 乙 have answered, the result is "〔配合单位 3 家，甲、乙已反馈〕".
    QString phrase = QStringLiteral("〔配合单位 %1 家").arg(partners.size());
    QStringList received;
    for (const PartnerUnit &unit : partners) {
        if (unit.received())
            received.append(unit.name());
    }
    if (!received.isEmpty())
        phrase += QStringLiteral("，") + received.join(QStringLiteral("、")) + QStringLiteral("已反馈");
    return phrase + QStringLiteral("〕");
}

// The order of the calls within a case is the order of the notes in the printed line. Cases that
// break also get the remark at the end.
QStringList moduleExtras(const ModuleItem &item, const Detail &detail)
{
    QStringList extras;
    switch (item.module()) {
    case WorkModule::meeting:
        addTime(extras, QStringLiteral("会议时间"), item.date());
        addFields(extras, detail, {{u"地点", "place"}, {u"参会人", "receiver"}});
        break;
    case WorkModule::document:
        addFields(extras, detail,
                  {{u"编号", "no"}, {u"类型", "direction"}, {u"来源单位", "sourceUnit"}, {u"文种", "docKind"}});
        break;
    case WorkModule::trip:
        addFields(extras, detail,
                  {{u"类型", "type"}, {u"地点", "place"}, {u"参与人员", "members"}, {u"摘要", "summary"}});
        if (detail.value(QStringLiteral("useCar")) == QStringLiteral("是"))
            extras.append(QStringLiteral("〔用车〕"));
        break;
    case WorkModule::seal:
        addFields(extras, detail, {{u"用章人", "user"}, {u"审批人", "approver"}});
        addTime(extras, QStringLiteral("时间"), item.date());
        break;
    case WorkModule::supply:
        addFields(extras, detail, {{u"规格", "spec"}});
        // The defaults apply only where a key is absent: with neither key the note is "〔入库 × 1〕",
        // while a stored blank is printed as a blank.
        extras.append(bracketed(detail.value(QStringLiteral("kind"), QStringLiteral("入库")) + QStringLiteral(" × ")
                                + detail.value(QStringLiteral("qty"), QStringLiteral("1"))));
        addFields(extras, detail, {{u"经手人", "handler"}, {u"来源单位", "sourceUnit"}});
        break;
    case WorkModule::schedule:
    case WorkModule::duty:
        // Returns before the remark is added, so these two kinds have no notes at all.
        return extras;
    }
    addFields(extras, detail, {{u"备注", "remark"}});
    return extras;
}

void sortByTime(QList<MaterialEntry> &entries)
{
    // Stable, so entries with equal times keep the order in which they were collected: tasks ahead
    // of module items.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MaterialEntry &a, const MaterialEntry &b) { return a.time < b.time; });
}

// [first, last) over whole local days.
struct DayBounds
{
    // The end day is included by moving the bound to the start of the next day: an end of 03-06
    // gives a last of 03-07 00:00, so 03-06 23:59 is inside and 03-07 00:00 is not. An end on a
    // day before the start leaves nothing inside.
    DayBounds(const QDateTime &start, const QDateTime &end)
        : first(startOfDay(start)), last(startOfDay(end).addDays(1)), firstDay(first.date()), lastDay(last.date())
    {
    }

    bool contains(const QDateTime &time) const
    {
        // Times of the bounds' own local or UTC clock compare by their day; making the start
        // of each one's day asks the time zone rules, for every task of the list.
        if (time.timeSpec() == first.timeSpec() && (time.timeSpec() == Qt::LocalTime || time.timeSpec() == Qt::UTC)) {
            const QDate day = time.date();
            return day >= firstDay && day < lastDay;
        }
        // Other times, such as those with a fixed offset or a named zone, are compared as points
        // in time instead of calendar days.
        const QDateTime day = startOfDay(time);
        return day >= first && day < last;
    }

    // Members are initialized in the order declared here, and firstDay and lastDay are computed
    // from first and last, so these two must stay ahead of them.
    QDateTime first;
    QDateTime last;
    QDate firstDay;
    QDate lastDay;
};

// Shared by taskToEntry and countWeeklyMaterial so that listing and counting name a task's
// category alike. A category of spaces only becomes "未分类".
QString taskCategoryOf(const Task &task)
{
    const QString category = task.category().trimmed();
    return category.isEmpty() ? QStringLiteral("未分类") : category;
}

}  // namespace

QString MaterialEntry::line() const
{
    QString text = title;
    if (!status.isEmpty())
        text += QStringLiteral("（") + status + QStringLiteral("）");
    // Joined without a separator because each note brings its own brackets, as in "通知（推进中）〔备注：急〕".
    return text + extras.join(QString());
}

// Notes follow a fixed order: source, remark, summaries, partners. Each is left out when it has
// nothing to say.
MaterialEntry taskToEntry(const Task &task, const QDateTime &now, const std::optional<TaskStageRecord> &stages)
{
    MaterialEntry entry;
    entry.kind = QStringLiteral("task");
    entry.category = taskCategoryOf(task);
    entry.department = normalizeDepartment(task.department());
    entry.title = task.name();
    entry.time = task.assignDate();
    entry.status = statusPhrase(task, now);

    const QString source = labelOf(task.source());
    if (!source.isEmpty())
        entry.extras.append(bracketed(QStringLiteral("来源：") + source));
    const QString remark = task.remark().trimmed();
    if (!remark.isEmpty())
        entry.extras.append(bracketed(QStringLiteral("备注：") + remark));
    // A record with stages gives one summary per stage that has text. No record, or one with an
    // empty list, falls back to the task's single work summary.
    if (stages && !stages->list().isEmpty()) {
        for (const TaskStage &stage : stages->list()) {
            const QString summary = effectiveStageSummary(stages, task, stage.id()).trimmed();
            if (!summary.isEmpty())
                entry.extras.append(bracketed(stage.name() + QStringLiteral("小结：") + summary));
        }
    } else {
        const QString summary = task.workSummary().trimmed();
        if (!summary.isEmpty())
            entry.extras.append(bracketed(QStringLiteral("小结：") + summary));
    }
    const QList<PartnerUnit> partners = PartnerUnit::listFromJson(task.partners());
    if (!partners.isEmpty())
        entry.extras.append(partnersPhrase(partners));
    return entry;
}

// Sections, filters and counts find these names by exact text. The first five must stay equal to
// the labels in weeklyCategoryOptions, or choosing such a label would select no module items.
QString materialCategory(WorkModule module)
{
    switch (module) {
    case WorkModule::meeting:
        return QStringLiteral("会议");
    case WorkModule::document:
        return QStringLiteral("公文");
    case WorkModule::trip:
        return QStringLiteral("外出");
    case WorkModule::seal:
        return QStringLiteral("用章");
    case WorkModule::supply:
        return QStringLiteral("物资");
    case WorkModule::schedule:
    case WorkModule::duty:
        break;
    }
    return labelOf(module);
}

// Sets neither status nor department, so the summary sentence does not count these entries as
// finished and the department buckets pass them over.
MaterialEntry moduleToEntry(const ModuleItem &item)
{
    MaterialEntry entry;
    entry.kind = nameOf(item.module());
    entry.category = materialCategory(item.module());
    entry.title = item.title();
    entry.time = item.date();
    entry.extras = moduleExtras(item, moduleDetailOf(item));
    return entry;
}

WeeklyMaterial collectWeeklyMaterial(const std::vector<Task> &tasks, const std::vector<ModuleItem> &moduleItems,
                                     const QDateTime &start, const QDateTime &end, const QStringList &categories,
                                     const QDateTime &now, const TaskStagesMap &stages)
{
    // The set answers membership quickly; the list is still needed below, because it decides the
    // order of the buckets. An empty list selects nothing.
    const QSet<QString> wanted(categories.cbegin(), categories.cend());
    const DayBounds bounds(start, end);

    QList<MaterialEntry> counted;
    for (const Task &task : tasks) {
        if (!bounds.contains(task.assignDate()))
            continue;
        // The stage map is keyed by the task id as decimal text. A task without a record is passed
        // on with none.
        const TaskStageRecord *record = stages.find(QString::number(task.id()));
        MaterialEntry entry = taskToEntry(task, now, record ? std::optional<TaskStageRecord>(*record) : std::nullopt);
        if (wanted.contains(entry.category))
            counted.append(std::move(entry));
    }
    for (const ModuleItem &item : moduleItems) {
        // Schedule items are left out even if their label is among the wanted categories; duty
        // items are kept when theirs is.
        if (item.module() == WorkModule::schedule || !bounds.contains(item.date()))
            continue;
        MaterialEntry entry = moduleToEntry(item);
        if (wanted.contains(entry.category))
            counted.append(std::move(entry));
    }

    WeeklyMaterial material;
    material.start = start;
    material.end = end;
    // One pass each, appending in place: a bucket grows without being copied.
    QHash<QString, QList<MaterialEntry>> byCategory;
    for (const MaterialEntry &entry : counted)
        byCategory[entry.category].append(entry);
    // A QHash has no dependable order, so the buckets are taken out in the order of the requested
    // categories. One without entries is not stored, which lets the document show its placeholder.
    for (const QString &category : categories) {
        auto bucket = byCategory.find(category);
        if (bucket == byCategory.end() || bucket->isEmpty())
            continue;
        sortByTime(*bucket);
        material.byCategory.set(category, *bucket);
    }

    // Departments in the order they first come up, then by their earliest entry.
    QList<std::pair<QString, QList<MaterialEntry>>> ordered;
    // Maps a department to its position in `ordered`. A position stays valid when the list grows
    // and moves its elements, which a pointer would not.
    QHash<QString, qsizetype> departmentAt;
    for (const MaterialEntry &entry : counted) {
        // Only tasks with a department are grouped here. The test for a value comes before the one
        // for empty text, which reads through it.
        if (entry.kind != QStringLiteral("task") || !entry.department || entry.department->isEmpty())
            continue;
        auto at = departmentAt.constFind(*entry.department);
        if (at == departmentAt.cend()) {
            // The size is read before the append below, so it is the position the new department
            // is about to take.
            at = departmentAt.insert(*entry.department, ordered.size());
            ordered.append({*entry.department, {}});
        }
        ordered[*at].second.append(entry);
    }
    // Must come before the departments are ordered, since that comparison takes each first entry
    // as the earliest. No bucket is empty, because each is created just before its first entry is
    // added.
    for (auto &[department, bucket] : ordered)
        sortByTime(bucket);
    // If 甲 begins on 03-04 and 乙 on 03-02, 乙 comes first even if 甲 was met first.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &a, const auto &b) { return a.second.first().time < b.second.first().time; });
    for (const auto &[department, entries] : ordered)
        material.byDepartment.set(department, entries);
    return material;
}

// Takes no category list, so it counts every category in the range. Those without entries are
// missing from the result instead of being present with 0.
QHash<QString, int> countWeeklyMaterial(const std::vector<Task> &tasks, const std::vector<ModuleItem> &moduleItems,
                                        const QDateTime &start, const QDateTime &end)
{
    const DayBounds bounds(start, end);
    QHash<QString, int> counts;
    for (const Task &task : tasks) {
        // Indexing creates a missing category with 0 before the increment, so its first task makes
        // it 1.
        if (bounds.contains(task.assignDate()))
            ++counts[taskCategoryOf(task)];
    }
    for (const ModuleItem &item : moduleItems) {
        // The same exclusion of schedule items as in collectWeeklyMaterial; the two conditions
        // must stay alike for the counts to match the buckets.
        if (item.module() != WorkModule::schedule && bounds.contains(item.date()))
            ++counts[materialCategory(item.module())];
    }
    return counts;
}
