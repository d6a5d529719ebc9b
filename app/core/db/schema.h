#pragma once

#include "core/db/table_schema.h"

#include <vector>

// The eight tables of the local database, in the order in which a new file creates them:
// "tasks", "task_logs", "attachments", "cabinet_tags", "module_items", "deleted_records",
// "app_settings", "folders".
const std::vector<const TableSchema *> &allTableSchemas();
