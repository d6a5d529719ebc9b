#pragma once

#include "core/db/app_database.h"
#include "core/db/attachments_table.h"

#include <QFuture>

// Removes a cabinet file for good: in one transaction its "attachment" tombstone (which sync
// pushes, so the service and the other devices drop it too) and the row; after the commit
// its local copy. When the transaction fails nothing changes and the copy stays.
QFuture<void> deleteCabinetFile(AppDatabase &db, const Attachment &file);
