#pragma once

#include "core/db/table_schema.h"

// The description of "module_items": the records of the work modules.
class ModuleItemsTable
{
public:
    static const TableSchema &schema();
};
