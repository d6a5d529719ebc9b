#pragma once

#include "core/db/table_schema.h"

// The description of "attachments": files of tasks, module records and the cabinet.
class AttachmentsTable
{
public:
    static const TableSchema &schema();
};
