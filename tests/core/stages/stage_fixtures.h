#pragma once

#include "core/db/tasks_table.h"
#include "core/stages/task_stages.h"
#include "core/platform/json_text.h"
#include "support/text_fixtures.h"

#include <QDateTime>

#include <ostream>

// Small builders for the stage tests: stages, units, records and task rows.

inline TaskStage stage(const char *id, const char *name)
{
    return TaskStage(qs(id), qs(name));
}

inline PartnerUnit unit(const char *name, const char *contact = "")
{
    return PartnerUnit(qs(name), qs(contact));
}

// Three stages st1 "立项", st2 "执行", st3 "验收", with empty maps.
inline TaskStageRecord threeStages()
{
    return TaskStageRecord({stage("st1", "立项"), stage("st2", "执行"), stage("st3", "验收")});
}

// A stored task row (id 7) with every column set, changed by `changes`.
inline Task taskRow(const TasksCompanion &changes = {})
{
    const QDateTime at(QDate(2024, 5, 15), QTime(9, 0));
    TasksCompanion c = TasksCompanion::insert(qs("汛期检查"), TaskSource::document, at, at.addDays(3),
                                              TaskStatus::progress, TaskPriority::mid);
    c.id = 7;
    c.category = qs("任务");
    c.assigner = QString();
    c.partners = qs("[]");
    c.stages = QString();
    c.checklist = ColumnValue<QString>::null();
    c.remark = QString();
    c.workSummary = QString();
    c.progress = 0;
    c.code = QString();
    c.department = ColumnValue<QString>::null();
    c.deletedAt = ColumnValue<QDateTime>::null();
    c.createdAt = at;
    c.updatedAt = at;
    c.completedAt = ColumnValue<QDateTime>::null();
    c.repeatRule = ColumnValue<QString>::null();
    c.repeatCount = ColumnValue<qint64>::null();
    return TasksTable::fromRow(c.toColumns()).copyWith(changes);
}

inline void PrintTo(const TaskStageRecord &record, std::ostream *os)
{
    *os << JsonText::dump(record.toJson()).toStdString();
}

inline void PrintTo(const std::optional<TaskStageRecord> &record, std::ostream *os)
{
    if (record)
        PrintTo(*record, os);
    else
        *os << "none";
}

inline void PrintTo(const PartnerUnit &unit, std::ostream *os)
{
    *os << JsonText::dump(unit.toJson()).toStdString();
}
