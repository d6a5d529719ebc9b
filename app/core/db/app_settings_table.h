#pragma once

#include "core/db/table_schema.h"

// The description of "app_settings": one text value per text key.
class AppSettingsTable
{
public:
    static const TableSchema &schema();
};
