#pragma once

#include "core/db/app_database.h"
#include "core/db/app_settings_table.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/module_items_table.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"

#include <QFuture>

#include <optional>
#include <vector>

// The one way screens, services and sync read and change tasks and their satellites
// (attachments, module records, cabinet tags, tombstones and the settings documents).
// Every operation is one job on the database worker; an operation that reads and then
// writes does both inside one transaction, so overlapping calls never lose an update.
// Watches emit when listened to and again after each committed write to a table they read.
class TaskDao
{
public:
    explicit TaskDao(AppDatabase &db);

    // ---- Tasks --------------------------------------------------------------------------

    // ---- Attachments, module records, cabinet tags, tombstones and settings documents ----

private:
    AppDatabase &m_db;
};
