/*
 * Gathers what a push sends for the dirty keys and hands it back through a future. readOutgoing
 * runs one database job that takes the marks and stamps first, then the array documents from their
 * table rows, then the documents kept as settings rows. The two text helpers turn a table into a
 * document: one in the form sent, the other in the form later changes are compared with. They
 * differ only for the tasks.
 */
#include "core/sync/sync_outgoing.h"

#include "core/db/app_database.h"
#include "core/db/app_settings_table.h"
#include "core/db/attachments_table.h"
#include "core/db/module_items_table.h"
#include "core/db/shared_records.h"
#include "core/db/tasks_table.h"
#include "core/sync/sync_engine_keys.h"
#include "core/sync/sync_record_codec.h"
#include "core/sync/sync_settings_rows.h"

QString localArrayDocument(SqlConnection &connection, const QString &key)
{
    if (key == kTasksDocumentKey)
        return encodeTasks(selectRows<TasksTable>(connection));
    if (key == kAttachmentsDocumentKey)
        return encodeAttachments(selectRows<AttachmentsTable>(connection));
    // Encodes the records of every module and then picks one key, so each call costs a read of the
    // whole table.
    return encodeModuleItems(selectRows<ModuleItemsTable>(connection)).value(key, QStringLiteral("[]"));
}

std::vector<Task> watchedTasks(SqlConnection &connection)
{
    return selectRows<TasksTable>(connection, QStringLiteral("ORDER BY deadline ASC"));
}

QString watchedArrayDocument(SqlConnection &connection, const QString &key)
{
    if (key == kTasksDocumentKey)
        return comparableTasksText(watchedTasks(connection));
    return localArrayDocument(connection, key);
}

QFuture<OutgoingRead> readOutgoing(AppDatabase &db, const QStringList &dirtyKeys, const SyncMetaStore &meta)
{
    // The keys and the meta store are captured by value because the job can run after the caller's
    // references have gone.
    return db.run([dirtyKeys, meta](SqlConnection &c) {
        OutgoingRead read;
        read.marks = meta.marksIn(c, dirtyKeys);
        const LocalStamps stamps = localStampsOf(c);
        for (const QString &key : dirtyKeys) {
            // A dirty key without a stamp gets no entry, so it stays distinct from one stamped
            // with a default value.
            if (stamps.contains(key))
                read.stamps.insert(key, stamps.value(key));
        }
        SyncOutgoing &outgoing = read.documents;
        if (dirtyKeys.contains(kTasksDocumentKey)) {
            outgoing.set(kTasksDocumentKey, localArrayDocument(c, kTasksDocumentKey));
            // Needs its own read: the watch's order and comparable form differ from the text sent.
            read.watched.insert(kTasksDocumentKey, watchedArrayDocument(c, kTasksDocumentKey));
            SharedRecords::noteSent(c, TasksTable::schema().name);
        }
        const QStringList moduleKeys = syncedModuleDocumentKeys();
        const bool anyModule = std::any_of(moduleKeys.cbegin(), moduleKeys.cend(),
                                           [&](const QString &key) { return dirtyKeys.contains(key); });
        if (anyModule) {
            SharedRecords::noteSent(c, ModuleItemsTable::schema().name);
            // One read and encoding serves all dirty modules; with two dirty, the table is still
            // read once.
            const auto encoded = encodeModuleItems(selectRows<ModuleItemsTable>(c));
            for (const QString &key : moduleKeys) {
                if (dirtyKeys.contains(key)) {
                    outgoing.set(key, encoded.value(key, QStringLiteral("[]")));
                    read.watched.insert(key, outgoing.value(key));
                }
            }
        }
        if (dirtyKeys.contains(kAttachmentsDocumentKey)) {
            outgoing.set(kAttachmentsDocumentKey, localArrayDocument(c, kAttachmentsDocumentKey));
            read.watched.insert(kAttachmentsDocumentKey, outgoing.value(kAttachmentsDocumentKey));
            SharedRecords::noteSent(c, AttachmentsTable::schema().name);
        }
        for (const QString &key : dirtyKeys) {
            const SyncDocument *document = syncDocumentOf(key);
            // Array documents were handled above, and a key outside the list gives null here.
            if (!document || document->store != SyncDocumentStore::settingsRow)
                continue;
            const auto row = selectRow<AppSettingsTable>(c, QStringLiteral("WHERE key = ?"), {syncSettingsRowKey(key)});
            if (key == kTaskStagesDocumentKey) {
                // A row holding only spaces sets no entry, whereas line-for-line any other
                // settings document is sent even when blank.
                if (row && !row->value().trimmed().isEmpty())
                    outgoing.set(key, row->value());
                continue;
            }
            outgoing.set(key, row ? row->value() : QStringLiteral("{\"items\":[]}"));
        }
        return read;
    });
}
