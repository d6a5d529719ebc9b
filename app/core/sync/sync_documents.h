#pragma once

#include <QList>
#include <QString>

// The documents this device synchronises, in the fixed order the engine walks them. The
// service may hold other keys; they are ignored.

// Where a document's local copy lives.
enum class SyncDocumentStore {
    records,      // rows of a table, as an array document of records
    settingsRow,  // the app_settings row "sync_kv_" + key
    deletedLog,   // the shared tombstone log; only its watermark is kept on the device
};

struct SyncDocument
{
    QString key;
    SyncDocumentStore store;
    // False for documents that travel from the service to the device only.
    bool pushed;
};

// The 23 synchronised documents in order.
const QList<SyncDocument> &syncDocuments();

// The start of every app_settings row that holds a settings document.
inline const QString kSyncKvPrefix = QStringLiteral("sync_kv_");

// The app_settings row of a settings document: "sync_kv_" + key.
QString syncSettingsRowKey(const QString &documentKey);
