#include "providers/fm_visible_files.h"

#include "core/files/cabinet_order.h"
#include "core/tasks/task_search.h"
#include "providers/provider_container.h"

FmVisibleFiles::FmVisibleFiles(ProviderContainer &providers, QObject *parent)
    : ProviderNotifier(parent), m_providers(providers)
{
    const auto invalidate = [this] {
        m_dirty = true;
        emit changed();
    };
    connect(&providers.fmSelectedFolderProvider(), &ProviderNotifier::changed, this, [this, invalidate] {
        followFolder();
        invalidate();
    });
    connect(&providers.fmSearchQueryProvider(), &ProviderNotifier::changed, this, invalidate);
    connect(&providers.fmTagFilterProvider(), &ProviderNotifier::changed, this, invalidate);
    connect(&providers.fmSortModeProvider(), &ProviderNotifier::changed, this, invalidate);
    followFolder();
}

void FmVisibleFiles::followFolder()
{
    disconnect(m_folderFiles);
    m_folder = m_providers.folderFilesProvider(m_providers.fmSelectedFolderProvider().value());
    m_folderFiles = connect(m_folder.get(), &ProviderNotifier::changed, this, [this] {
        m_dirty = true;
        emit changed();
    });
}

const std::vector<Attachment> &FmVisibleFiles::value()
{
    if (!m_dirty)
        return m_value;
    m_dirty = false;
    const std::vector<Attachment> &files = m_folder->valueOrEmpty();
    m_value = sortCabinetFiles(filterFilesByTag(filterFilesByName(files, m_providers.fmSearchQueryProvider().value()),
                                                m_providers.fmTagFilterProvider().value()),
                               m_providers.fmSortModeProvider().value());
    return m_value;
}

std::vector<Attachment> filterFilesByTag(const std::vector<Attachment> &files, const QString &tag)
{
    if (tag.isEmpty())
        return files;
    std::vector<Attachment> kept;
    for (const Attachment &file : files) {
        if (parseAttachmentTags(file.tags()).contains(tag))
            kept.push_back(file);
    }
    return kept;
}
