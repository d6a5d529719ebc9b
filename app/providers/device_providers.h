#pragma once

#include "app_export.h"

#include <memory>

class ExternalAttachmentImporter;
class ExternalInput;
class PlatformChannels;
class ProviderFoundation;
class ShareInController;
class SyncProviders;
class TaskDaoAttachmentRows;

// The device's ways in: the named channels to the native side, the files shared into the
// application, the window's drops and pastes, and the import of files from outside as
// attachments. Over the foundation's database, preferences and clock and the uploads of the
// sync providers.
class LEDRA_APP_EXPORT DeviceProviders
{
public:
    DeviceProviders(ProviderFoundation &foundation, SyncProviders &sync);
    ~DeviceProviders();
    DeviceProviders(const DeviceProviders &) = delete;
    DeviceProviders &operator=(const DeviceProviders &) = delete;

    // The named channels to the native side (the desktop platform classes answer them).
    PlatformChannels &platformChannels();
    // The files shared into the application.
    ShareInController &shareInProvider();
    // The drop and paste events of the window, delivered to the most recent screen that takes
    // them (over platformChannels()).
    ExternalInput &externalInputProvider();
    ExternalAttachmentImporter &externalAttachmentImporterProvider();

private:
    ProviderFoundation &m_foundation;
    SyncProviders &m_sync;
    std::unique_ptr<TaskDaoAttachmentRows> m_attachmentRows;
    std::unique_ptr<ExternalAttachmentImporter> m_importer;
    std::unique_ptr<PlatformChannels> m_channels;
    std::unique_ptr<ShareInController> m_shareIn;
    std::unique_ptr<ExternalInput> m_externalInput;
};
