#pragma once

#include "core/db/table_schema.h"

// The description of "task_logs": history entries of tasks.
class TaskLogsTable
{
public:
    static const TableSchema &schema();
};
