#include "providers/device_providers.h"

#include "core/devices/external_attachment_importer.h"
#include "core/devices/external_input.h"
#include "core/devices/share_in_controller.h"
#include "core/platform/platform_channels.h"
#include "core/sync/attachment_uploader.h"
#include "providers/dao_adapters.h"
#include "providers/provider_foundation.h"
#include "providers/provider_slots.h"
#include "providers/sync_providers.h"

DeviceProviders::DeviceProviders(ProviderFoundation &foundation, SyncProviders &sync)
    : m_foundation(foundation), m_sync(sync)
{
}

DeviceProviders::~DeviceProviders() = default;

PlatformChannels &DeviceProviders::platformChannels()
{
    return *plainSlot(m_channels);
}

ShareInController &DeviceProviders::shareInProvider()
{
    if (!m_shareIn)
        m_shareIn = std::make_unique<ShareInController>(m_foundation.prefsProvider(), platformChannels(),
                                                        ShareInController::StoreFactory{}, m_foundation.clock());
    return *m_shareIn;
}

ExternalInput &DeviceProviders::externalInputProvider()
{
    if (!m_externalInput)
        m_externalInput = std::make_unique<ExternalInput>(platformChannels());
    return *m_externalInput;
}

ExternalAttachmentImporter &DeviceProviders::externalAttachmentImporterProvider()
{
    if (!m_importer) {
        m_attachmentRows = std::make_unique<TaskDaoAttachmentRows>(m_foundation.dbProvider());
        m_importer = std::make_unique<ExternalAttachmentImporter>(*m_attachmentRows, m_sync.attachmentUploadProvider());
    }
    return *m_importer;
}
