#include "providers/module_attachment_base.h"

#include "design_system/app_toast.h"
#include "platform/media_module.h"
#include "platform/qt_file_dialogs.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

ModuleAttachmentBase::ModuleAttachmentBase(QObject *parent) : QObject(parent) {}

ModuleAttachmentBase::~ModuleAttachmentBase() = default;

void ModuleAttachmentBase::componentComplete()
{
    if (m_providers)
        return;
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void ModuleAttachmentBase::attach(ProviderContainer &providers)
{
    if (m_providers)
        return;
    m_providers = &providers;
    attached();
}

ProviderContainer *ModuleAttachmentBase::providers() const
{
    return m_providers;
}

AppToast *ModuleAttachmentBase::toast() const
{
    return m_toast;
}

void ModuleAttachmentBase::setToast(AppToast *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    emit toastChanged();
}

void ModuleAttachmentBase::showToast(const QString &message, const QString &icon) const
{
    if (m_toast)
        m_toast->show(message, AppToast::Options{icon, {}, {}});
}

ImagePicker &ModuleAttachmentBase::camera()
{
    if (!m_camera) {
        m_ownCamera = MediaModule::camera();
        m_camera = m_ownCamera.get();
    }
    return *m_camera;
}

FileOpenPicker &ModuleAttachmentBase::files()
{
    if (!m_files) {
        m_ownFiles = std::make_unique<QtFileOpenPicker>();
        m_files = m_ownFiles.get();
    }
    return *m_files;
}
