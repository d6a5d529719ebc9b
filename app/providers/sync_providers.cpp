#include "providers/sync_providers.h"

#include "core/auth/auth_controller.h"
#include "core/platform/ready_future.h"
#include "core/sync/attachment_uploader.h"
#include "core/sync/sync_api.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_status.h"
#include "providers/account_providers.h"
#include "providers/dao_adapters.h"
#include "providers/provider_foundation.h"
#include "providers/provider_slots.h"

SyncProviders::SyncProviders(ProviderFoundation &foundation, AccountProviders &account, EngineMaker makeEngine,
                             bool wsEnabled)
    : m_foundation(foundation), m_account(account), m_makeEngine(std::move(makeEngine)), m_wsEnabled(wsEnabled)
{
}

SyncProviders::~SyncProviders()
{
    dropEngine();
}

void SyncProviders::dropEngine()
{
    m_syncEngine.reset();
}

SyncEngineLink *SyncProviders::syncEngineProvider()
{
    if (!m_syncEngineMade) {
        m_syncEngineMade = true;
        if (m_makeEngine)
            m_syncEngine = m_makeEngine();
    }
    return m_syncEngine.get();
}

void SyncProviders::requestKvPush(const QString &key)
{
    if (SyncEngineLink *engine = syncEngineProvider())
        engine->requestKvPush(key);
}

QFuture<void> SyncProviders::signOut()
{
    AuthController *auth = m_account.authStateProvider();
    SyncEngineLink *link = syncEngineProvider();
    SyncEngine *engine = link ? link->engine() : nullptr;
    QFuture<int> sent = engine ? engine->sendBeforeSignOut(kSignOutWaitMs) : readyFuture(0);
    SyncStatusNotifier *status = syncStatusProvider();
    return sent
        .then(auth,
              [auth, status](int unsent) {
                  return auth->logout().then(status, [status, unsent] {
                      if (const QString notice = SyncEngine::unsentNotice(unsent); !notice.isEmpty())
                          status->raiseNotice(notice);
                  });
              })
        .unwrap();
}

SyncApi &SyncProviders::syncApiProvider()
{
    if (!m_syncApi)
        m_syncApi = std::make_unique<HttpSyncApi>(m_account.serviceClient());
    return *m_syncApi;
}

SyncStatusNotifier *SyncProviders::syncStatusProvider()
{
    return plainSlot(m_syncStatus);
}

AttachmentUploadProgressNotifier *SyncProviders::uploadProgress()
{
    return plainSlot(m_uploadProgress);
}

AttachmentUploader &SyncProviders::attachmentUploadProvider()
{
    if (!m_uploader) {
        m_uploadStore = std::make_unique<TaskDaoUploadStore>(m_foundation.dbProvider());
        m_uploader = std::make_unique<AttachmentUploader>(m_account.serviceClient(), *m_uploadStore, *uploadProgress(),
                                                          *m_account.authStateProvider(), m_foundation.timers());
    }
    return *m_uploader;
}
