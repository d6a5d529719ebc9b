#pragma once

#include "core/db/module_items_table.h"
#include "core/db/tasks_table.h"
#include "core/stages/task_stages.h"
#include "core/utils/ordered_text_map.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The material of a weekly report: the tasks assigned and the module records dated within
// the chosen days, each as one report line, bucketed by category and by department. Pure.

// One line of material.
struct MaterialEntry
{
    // "task", or the module's value name ("meeting", "document", ...).
    QString kind;
    // The bucket the entry is reported under.
    QString category;
    // The task's trimmed department; never set on module records.
    std::optional<QString> department;
    QString title;
    // The task's assign date or the record's date; orders the entries.
    QDateTime time;
    // "推进中", "已办结", "已超期（超期 N 天）"; empty for module records.
    QString status;
    // Bracketed detail phrases ("〔来源：会议〕"), each non-empty, in order.
    QStringList extras;

    // The title, "（status）" when there is a status, then the extras without separator.
    QString line() const;

    bool operator==(const MaterialEntry &) const = default;
};

using MaterialBuckets = OrderedTextMap<QList<MaterialEntry>>;

struct WeeklyMaterial
{
    // Category -> its non-empty entries by time, in the order of the categories asked for.
    MaterialBuckets byCategory;
    // Department -> its non-empty task entries by time; buckets by their earliest entry.
    MaterialBuckets byDepartment;
    QDateTime start;
    QDateTime end;
};

// The entry of a task at the local time `now` (which decides the overdue day count). A
// multi-stage task (with its stage record) reports the work summary of each stage as the
// detail shows it, "〔筹备期小结：…〕" in stage order, in place of the task's one "〔小结：…〕".
MaterialEntry taskToEntry(const Task &task, const QDateTime &now,
                          const std::optional<TaskStageRecord> &stages = std::nullopt);
// The category a module's records are reported under: 会议, 公文, 外出, 用章, 物资, else the
// module's label.
QString materialCategory(WorkModule module);
// The entry of a module record, its extras read from the record's detail.
MaterialEntry moduleToEntry(const ModuleItem &item);

// The week's material: tasks whose assign day and records (schedule records never) whose date
// lie in the days from start's day to end's day, both whole days included, counted only when
// their category is one of `categories`. Task entries read their status against `now` and
// their stage summaries from `stages` (task id text -> record).
WeeklyMaterial collectWeeklyMaterial(const std::vector<Task> &tasks, const std::vector<ModuleItem> &moduleItems,
                                     const QDateTime &start, const QDateTime &end, const QStringList &categories,
                                     const QDateTime &now, const TaskStagesMap &stages = {});

// How many entries collectWeeklyMaterial would put in each category over the same days, for
// every category with material, asked for or not (task categories as their entries name them,
// 未分类 for a blank one). Reads only the days, the categories and the record kinds: no entry
// is made.
QHash<QString, int> countWeeklyMaterial(const std::vector<Task> &tasks, const std::vector<ModuleItem> &moduleItems,
                                        const QDateTime &start, const QDateTime &end);
