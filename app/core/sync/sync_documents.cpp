/*
 * Fixes which documents are synchronised, where each is kept locally and whether it is ever sent,
 * and derives the app_settings key of those kept as settings rows.
 */
#include "core/sync/sync_documents.h"

// Built on the first call and kept until the program ends, so callers may hold the reference.
const QList<SyncDocument> &syncDocuments()
{
    using S = SyncDocumentStore;
    // The order here is the order of the walk. Each entry with false is a settings row: the
    // records documents and the tombstone log travel both ways.
    static const QList<SyncDocument> documents{
        {QStringLiteral("work_tasks_data"), S::records, true},
        {QStringLiteral("work_tasks_backup"), S::settingsRow, false},
        {QStringLiteral("work_categories"), S::settingsRow, true},
        {QStringLiteral("work_assigners"), S::settingsRow, false},
        {QStringLiteral("work_partner_groups"), S::settingsRow, false},
        {QStringLiteral("work_classification_rules"), S::settingsRow, false},
        {QStringLiteral("work_required_fields"), S::settingsRow, false},
        {QStringLiteral("tarvo_skills"), S::settingsRow, false},
        {QStringLiteral("tpl_defs"), S::settingsRow, false},
        {QStringLiteral("tarvo_schedule_entries_v1"), S::records, true},
        {QStringLiteral("work_meetings_data"), S::records, true},
        {QStringLiteral("work_documents_data"), S::records, true},
        {QStringLiteral("work_researches_data"), S::records, true},
        {QStringLiteral("work_seals_data"), S::records, true},
        {QStringLiteral("work_materials_data"), S::records, true},
        {QStringLiteral("reminder_snooze"), S::settingsRow, true},
        {QStringLiteral("attachments_data"), S::records, true},
        {QStringLiteral("notify_party_templates"), S::settingsRow, true},
        {QStringLiteral("user_profile"), S::settingsRow, true},
        {QStringLiteral("departments"), S::settingsRow, true},
        {QStringLiteral("doc_templates"), S::settingsRow, true},
        {QStringLiteral("deleted_log_v1"), S::deletedLog, true},
        {QStringLiteral("task_stages"), S::settingsRow, true},
    };
    return documents;
}

// Takes the bare key: "departments" gives "sync_kv_departments", while a key already prefixed
// would get the prefix twice. The document's store is not checked.
QString syncSettingsRowKey(const QString &documentKey)
{
    return kSyncKvPrefix + documentKey;
}
