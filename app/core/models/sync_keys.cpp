/*
 * Maps work modules and tombstone kinds to the keys of their documents. syncKeyOfKind answers the
 * two kinds that are not modules itself and passes the rest on to moduleDocumentKey, so a module's
 * key is written in one place.
 */
#include "core/models/sync_keys.h"

std::optional<QString> moduleDocumentKey(WorkModule module)
{
    // There is no default label, so a compiler can warn about an enumerator without a case.
    switch (module) {
    case WorkModule::meeting:
        return QStringLiteral("work_meetings_data");
    case WorkModule::document:
        return QStringLiteral("work_documents_data");
    case WorkModule::trip:
        return QStringLiteral("work_researches_data");
    case WorkModule::seal:
        return QStringLiteral("work_seals_data");
    case WorkModule::supply:
        return QStringLiteral("work_materials_data");
    case WorkModule::schedule:
        return QStringLiteral("tarvo_schedule_entries_v1");
    case WorkModule::duty:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> syncKeyOfKind(const QString &kind)
{
    if (kind == QLatin1String("task"))
        return QStringLiteral("work_tasks_data");
    if (kind == QLatin1String("attachment"))
        return QStringLiteral("attachments_data");
    if (const auto module = enumFromName<WorkModule>(kind))
        return moduleDocumentKey(*module);
    return std::nullopt;
}
