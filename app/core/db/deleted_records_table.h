#pragma once

#include "core/db/table_schema.h"

// The description of "deleted_records": local tombstones waiting to be pushed.
class DeletedRecordsTable
{
public:
    static const TableSchema &schema();
};
