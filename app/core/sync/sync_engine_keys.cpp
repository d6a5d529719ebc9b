/*
 * Maps document keys to their entries in the synchronised list and to the names of their local
 * change stamps, keeping no state of its own.
 */
#include "core/sync/sync_engine_keys.h"

#include "core/db/local_changes.h"
#include "core/models/enums.h"
#include "core/models/sync_keys.h"

QStringList syncedModuleDocumentKeys()
{
    QStringList keys;
    for (const WorkModule module : EnumValues<WorkModule>::all) {
        if (const std::optional<QString> key = moduleDocumentKey(module))
            keys << *key;
    }
    return keys;
}

const SyncDocument *syncDocumentOf(const QString &key)
{
    for (const SyncDocument &document : syncDocuments()) {
        if (document.key == key)
            return &document;
    }
    return nullptr;
}

std::optional<QString> localChangeNameOf(const QString &documentKey)
{
    const SyncDocument *document = syncDocumentOf(documentKey);
    // An unknown key and a document that is never pushed give the same empty result, so callers
    // can't tell them apart.
    if (!document || !document->pushed)
        return std::nullopt;
    switch (document->store) {
    case SyncDocumentStore::deletedLog:
        return std::nullopt;
    case SyncDocumentStore::settingsRow:
        return LocalChanges::settingsRow(syncSettingsRowKey(documentKey));
    case SyncDocumentStore::records:
        // Record documents share one store kind, so only the key tells which stamp applies.
        break;
    }
    if (documentKey == kTasksDocumentKey)
        return LocalChanges::tasks();
    if (documentKey == kAttachmentsDocumentKey)
        return LocalChanges::attachments();
    for (const WorkModule module : EnumValues<WorkModule>::all) {
        // A module without a document yields an empty optional, which equals no key.
        if (moduleDocumentKey(module) == documentKey)
            return LocalChanges::moduleItems(nameOf(module));
    }
    return std::nullopt;
}
