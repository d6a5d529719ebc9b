#pragma once

#include "app_export.h"
#include "core/sync/attachment_upload_progress.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>

class AccountProviders;
class AttachmentUploader;
class ProviderFoundation;
class SyncApi;
class SyncEngine;
class SyncStatusNotifier;
class TaskDaoUploadStore;

// The sync engine as the container holds it. The engine starts and stops itself with the
// sign-in state (it runs for an account only); the shell only asks it to push a settings
// document after saving one.
class LEDRA_APP_EXPORT SyncEngineLink
{
public:
    virtual ~SyncEngineLink() = default;
    // key: the document key without the "sync_kv_" prefix ("user_profile").
    virtual void requestKvPush(const QString &key) = 0;
    // The engine itself; null for a link that stands in for one.
    virtual SyncEngine *engine() { return nullptr; }
};

// Keeping this device and the service in step: the sync engine, its transport and status, and
// the uploads of attachments with their progress. Over the foundation and the account's
// service client and sign-in state.
class LEDRA_APP_EXPORT SyncProviders
{
public:
    using EngineMaker = std::function<std::unique_ptr<SyncEngineLink>()>;

    // makeEngine: makes the engine on first use; unset, there is none. wsEnabled: whether the
    // engine opens the service's change-signal socket.
    SyncProviders(ProviderFoundation &foundation, AccountProviders &account, EngineMaker makeEngine, bool wsEnabled);
    ~SyncProviders();
    SyncProviders(const SyncProviders &) = delete;
    SyncProviders &operator=(const SyncProviders &) = delete;

    // Null while no sync engine is wired in.
    SyncEngineLink *syncEngineProvider();
    // The transport of the sync engine: HttpSyncApi over the account's service client.
    SyncApi &syncApiProvider();
    SyncStatusNotifier *syncStatusProvider();
    bool syncWsEnabledProvider() const { return m_wsEnabled; }
    // Asks the sync engine to push the document; nothing without an engine.
    void requestKvPush(const QString &key);
    // Signs the account (or the guest) out after sending what this device has not sent yet,
    // waiting at most kSignOutWaitMs for the service; what stays unsent is told through the
    // status notifier's noticeRaised. Finishes once signed out.
    QFuture<void> signOut();
    static constexpr int kSignOutWaitMs = 8'000;
    AttachmentUploader &attachmentUploadProvider();
    AttachmentUploadProgressNotifier *uploadProgress();

    // Lets the engine go. The container does so first at its end, while every service the
    // engine holds (in this group and the others) still lives.
    void dropEngine();

private:
    ProviderFoundation &m_foundation;
    AccountProviders &m_account;
    EngineMaker m_makeEngine;
    bool m_wsEnabled;
    std::unique_ptr<SyncApi> m_syncApi;
    std::unique_ptr<SyncStatusNotifier> m_syncStatus;
    std::unique_ptr<TaskDaoUploadStore> m_uploadStore;
    std::unique_ptr<AttachmentUploadProgressNotifier> m_uploadProgress;
    std::unique_ptr<AttachmentUploader> m_uploader;
    std::unique_ptr<SyncEngineLink> m_syncEngine;
    bool m_syncEngineMade = false;
};
