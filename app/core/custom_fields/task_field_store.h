#pragma once

#include "core/db/app_database.h"
#include "core/custom_fields/task_fields.h"

#include <QFuture>
#include <QString>

// The stored custom field values of all tasks. A save is one job on the database worker that
// reads the settings row, replaces the task's values and writes the row back inside one
// transaction, so overlapping saves run one after the other and none is lost. Database
// failures fail the returned future.

// All tasks' values; an absent row gives the empty map.
QFuture<TaskFieldsMap> getTaskFieldsOnce(AppDatabase &db);
// Replaces the task's values (task id as decimal text) with the cleaned values (trimmed,
// blank ones dropped), removing the task's entry when none remain; gives the cleaned values,
// which the caller hands to TaskFieldsCacheNotifier::setTask.
QFuture<TaskFieldValues> saveTaskCustomFields(AppDatabase &db, const QString &taskId, const TaskFieldValues &values);
