#pragma once

#include "core/db/table_schema.h"

// The description of "cabinet_tags": the tag names the cabinet offers.
class CabinetTagsTable
{
public:
    static const TableSchema &schema();
};
