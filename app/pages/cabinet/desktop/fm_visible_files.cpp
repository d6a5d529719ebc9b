#include "pages/cabinet/desktop/fm_visible_files.h"

#include "core/files/cabinet_order.h"
#include "core/tasks/task_search.h"
#include "pages/cabinet/desktop/fm_view_state.h"
#include "providers/cabinet_providers.h"

FmVisibleFiles::FmVisibleFiles(CabinetProviders &cabinet, FmViewState &view, QObject *parent)
    : ProviderNotifier(parent), m_cabinet(cabinet), m_view(view)
{
    const auto invalidate = [this] {
        m_dirty = true;
        emit changed();
    };
    connect(&view.fmSelectedFolderProvider(), &ProviderNotifier::changed, this, [this, invalidate] {
        followFolder();
        invalidate();
    });
    connect(&view.fmSearchQueryProvider(), &ProviderNotifier::changed, this, invalidate);
    connect(&view.fmTagFilterProvider(), &ProviderNotifier::changed, this, invalidate);
    connect(&view.fmSortModeProvider(), &ProviderNotifier::changed, this, invalidate);
    followFolder();
}

void FmVisibleFiles::followFolder()
{
    disconnect(m_folderFiles);
    m_folder = m_cabinet.folderFilesProvider(m_view.fmSelectedFolderProvider().value());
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
    m_value = sortCabinetFiles(filterFilesByTag(filterFilesByName(files, m_view.fmSearchQueryProvider().value()),
                                                m_view.fmTagFilterProvider().value()),
                               m_view.fmSortModeProvider().value());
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
