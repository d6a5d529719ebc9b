#include "pages/cabinet/desktop/fm_selection.h"

#include "core/db/folder_tree.h"
#include "core/files/cabinet_folders.h"
#include "pages/cabinet/desktop/fm_view_state.h"
#include "providers/provider_container.h"

void fmSelectFolder(ProviderContainer &providers, const QString &folderId, const QHash<QString, Folder> &foldersById)
{
    FmViewState::of(providers).fmSelectedFolderProvider().set(folderId);
    FmViewState::of(providers).fmSelectedFileProvider().set(std::nullopt);
    QSet<QString> expanded = FmViewState::of(providers).fmExpandedFoldersProvider().value();
    for (const Folder &folder : pathChainOf(folderId, foldersById)) {
        if (folder.id() != folderId)
            expanded.insert(folder.id());
    }
    FmViewState::of(providers).fmExpandedFoldersProvider().set(expanded);
}

void fmLocateFile(ProviderContainer &providers, const Attachment &file, const std::vector<Folder> &folders)
{
    const QHash<QString, Folder> byId = indexFoldersById(folders);
    fmSelectFolder(providers, listingFolderOf(file, byId), byId);
    FmViewState::of(providers).fmSelectedFileProvider().set(file.id());
}
