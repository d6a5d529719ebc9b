#pragma once

#include "core/custom_fields/task_fields.h"
#include "core/db/tasks_table.h"
#include "core/tasks/task_line_item.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// The timeline of the records tab: the tasks of one record category, grouped as the task
// list groups them, each row ending in the first of the task's custom fields. Pure.

// The first of the task's field entries (the category's own fields first, blanks skipped) as
// label + "：" + value; empty when there is none.
QString taskFieldSummary(const QString &category, const TaskFieldValues &values);

// The row with one more part at its end: " · " + the summary, emphasised.
TaskLineItem withFieldSummary(const TaskLineItem &row, const QString &summary);

// The tasks whose trimmed category equals the trimmed category, in their given order, as
// timeline groups (buildTimelineGroups); with field values in the cache (task id as decimal
// text -> values), each row whose task has a summary gets it at its end.
QList<TimelineGroupData> recordTimelineGroups(const std::vector<Task> &tasks, const QString &category,
                                              const QDateTime &now, const QSet<qint64> &attachmentTaskIds,
                                              const std::optional<QSet<qint64>> &demoTaskIds,
                                              const TaskFieldsMap &fieldCache);
