#pragma once

#include "core/db/module_items_table.h"
#include "support/task_rows.h"

// A module record built without a database: a meeting at the epoch, then the given fields.
inline ModuleItem moduleRow(const ModuleItemsCompanion &fields)
{
    static const ModuleItem base =
        ModuleItemsTable::fromRow(SqlRow(ModuleItemsTable::schema().columnNames(),
                                         {qint64(1), QStringLiteral("meeting"), QStringLiteral("记录"), qint64(0),
                                          QStringLiteral("progress"), QStringLiteral("{}"), qint64(0), qint64(0)}));
    return base.copyWith(fields);
}
