#include "pages/cabinet/desktop/fm_selection.h"

#include "core/db/folder_tree.h"
#include "core/files/cabinet_folders.h"
#include "providers/provider_container.h"

void fmSelectFolder(ProviderContainer &providers, const QString &folderId, const QHash<QString, Folder> &foldersById)
{
    providers.cabinetView().fmSelectedFolderProvider().set(folderId);
    providers.cabinetView().fmSelectedFileProvider().set(std::nullopt);
    QSet<QString> expanded = providers.cabinetView().fmExpandedFoldersProvider().value();
    for (const Folder &folder : pathChainOf(folderId, foldersById)) {
        if (folder.id() != folderId)
            expanded.insert(folder.id());
    }
    providers.cabinetView().fmExpandedFoldersProvider().set(expanded);
}

void fmLocateFile(ProviderContainer &providers, const Attachment &file, const std::vector<Folder> &folders)
{
    const QHash<QString, Folder> byId = indexFoldersById(folders);
    fmSelectFolder(providers, listingFolderOf(file, byId), byId);
    providers.cabinetView().fmSelectedFileProvider().set(file.id());
}
