#include "core/db/schema.h"

#include "core/db/app_settings_table.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/folders_table.h"
#include "core/db/module_items_table.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"

const std::vector<const TableSchema *> &allTableSchemas()
{
    static const std::vector<const TableSchema *> tables{
        &TasksTable::schema(),       &TaskLogsTable::schema(),    &AttachmentsTable::schema(),
        &CabinetTagsTable::schema(), &ModuleItemsTable::schema(), &DeletedRecordsTable::schema(),
        &AppSettingsTable::schema(), &FoldersTable::schema(),
    };
    return tables;
}
