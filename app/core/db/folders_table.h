#pragma once

#include "core/db/table_schema.h"

// The description of "folders": the cabinet folder tree (times in epoch milliseconds).
class FoldersTable
{
public:
    static const TableSchema &schema();
};
