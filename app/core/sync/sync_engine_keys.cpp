#include "core/sync/sync_engine_keys.h"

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
