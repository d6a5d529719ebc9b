#include "pages/cabinet/shared/attachment_tags_state.h"

#include "core/db/app_database.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/task_dao.h"
#include "core/tasks/task_search.h"
#include "design_system/app_toast.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"

AttachmentTagsState::AttachmentTagsState(QObject *parent) : QObject(parent) {}

void AttachmentTagsState::componentComplete()
{
    if (!m_providers) {
        if (ProviderContainer *providers = installedProviders(this))
            attach(*providers);
    }
}

void AttachmentTagsState::attach(ProviderContainer &providers)
{
    if (m_providers)
        return;
    m_providers = &providers;
    connect(&providers.cabinet().cabinetTagsProvider(), &ProviderNotifier::changed, this,
            &AttachmentTagsState::changed);
    load();
}

void AttachmentTagsState::setAttachmentIdValue(double id)
{
    if (qint64(id) == m_id)
        return;
    m_id = qint64(id);
    m_loaded = false;
    m_selected.clear();
    emit changed();
    load();
}

void AttachmentTagsState::load()
{
    if (!m_providers || m_id == 0 || m_loaded)
        return;
    m_loaded = true;
    settleFuture(
        m_providers->foundation().dbProvider().taskDao().getAttachment(m_id), this,
        [this](const std::optional<Attachment> &row) {
            if (!row)
                return;
            m_selected = parseAttachmentTags(row->tags());
            emit changed();
        },
        [](const QString &) {});
}

QStringList AttachmentTagsState::chips() const
{
    QStringList names;
    if (m_providers) {
        if (const auto *tags = m_providers->cabinet().cabinetTagsProvider().latest()) {
            for (const CabinetTag &tag : *tags)
                names << tag.name();
        }
    }
    for (const QString &added : m_added) {
        if (!names.contains(added))
            names << added;
    }
    return names;
}

void AttachmentTagsState::toggle(const QString &tag)
{
    if (!m_selected.removeOne(tag))
        m_selected << tag;
    emit changed();
}

void AttachmentTagsState::addNew(const QString &text)
{
    const QString tag = text.trimmed();
    if (tag.isEmpty() || !m_providers)
        return;
    if (!chips().contains(tag))
        m_added << tag;
    if (!m_selected.contains(tag))
        m_selected << tag;
    emit changed();
    m_providers->foundation().dbProvider().taskDao().addCabinetTag(tag).onFailed(this, [] {});
}

void AttachmentTagsState::save()
{
    if (!m_providers || m_id == 0)
        return;
    settleFuture(
        m_providers->foundation().dbProvider().taskDao().updateAttachmentTags(m_id, m_selected), this,
        [this] { emit saved(); },
        [this](const QString &error) {
            if (m_toast)
                m_toast->show(QStringLiteral("保存失败：") + error, AppToast::Options{kToastErrorIcon, {}, {}});
        });
}
