#pragma once

#include "core/sync/sync_documents.h"

#include <QString>
#include <QStringList>

#include <optional>

// The document keys the sync engine handles by name.
inline const QString kTasksDocumentKey = QStringLiteral("work_tasks_data");
inline const QString kAttachmentsDocumentKey = QStringLiteral("attachments_data");
inline const QString kDeletedLogKey = QStringLiteral("deleted_log_v1");
inline const QString kTaskStagesDocumentKey = QStringLiteral("task_stages");

// The module documents in the modules' order (meeting, document, trip, seal, supply,
// schedule); duty has none.
QStringList syncedModuleDocumentKeys();
// The document's entry in the synchronised list, or nullptr for a key outside it.
const SyncDocument *syncDocumentOf(const QString &key);
// The local change stamp (core/db/local_changes.h) of the data a document this device pushes
// is read from; nothing for the documents that travel from the service only.
std::optional<QString> localChangeNameOf(const QString &documentKey);
