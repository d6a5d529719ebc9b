#pragma once

#include "core/db/table_schema.h"

// The description of "tasks": one row per task, live or in the recycle bin.
class TasksTable
{
public:
    static const TableSchema &schema();
};
