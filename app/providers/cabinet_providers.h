#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/folder_tree.h"
#include "core/files/cabinet_due.h"
#include "providers/provider_family.h"
#include "providers/provider_value.h"
#include "providers/task_providers.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ProviderFoundation;

// The file cabinet's shared providers: the folder and cabinet-file streams of CabinetDao, the
// cabinet's tags, and the values both cabinet layouts derive from them. Over the foundation's
// database and "now".
class LEDRA_APP_EXPORT CabinetProviders
{
public:
    explicit CabinetProviders(ProviderFoundation &foundation);
    ~CabinetProviders();
    CabinetProviders(const CabinetProviders &) = delete;
    CabinetProviders &operator=(const CabinetProviders &) = delete;

    // Every folder by sort order, creation time and id.
    StreamProvider<std::vector<Folder>> &foldersProvider();
    // The folder forest of foldersProvider(); empty while it loads or failed.
    ComputedProvider<std::vector<FolderNode>> &folderTreeProvider();
    // Every cabinet file, newest created first.
    StreamProvider<std::vector<Attachment>> &cabinetFilesProvider();
    // The folder with the id, or none.
    StreamLease<std::optional<Folder>> folderByIdProvider(const QString &id);
    // The folder "cabinet-root" of foldersProvider(); none while it loads or when absent.
    ComputedProvider<std::optional<Folder>> &cabinetRootFolderProvider();
    // The cabinet files of the folder, newest created first; the root's include the files
    // with no folder or an unknown one.
    StreamLease<std::vector<Attachment>> folderFilesProvider(const QString &folderId);
    // The overdue and due-soon cabinet files at the foundation's "now".
    ComputedProvider<CabinetDueGroups> &dueCabinetFilesProvider();
    // The starred cabinet files, last opened first, then the never opened, newest first.
    ComputedProvider<std::vector<Attachment>> &starredCabinetFilesProvider();
    StreamProvider<std::vector<CabinetTag>> &cabinetTagsProvider();
    // The family instances of this group alive now.
    int familyProviderCount() const;

private:
    ProviderFoundation &m_foundation;
    std::unique_ptr<StreamProvider<std::vector<Folder>>> m_folders;
    std::unique_ptr<ComputedProvider<std::vector<FolderNode>>> m_folderTree;
    std::unique_ptr<StreamProvider<std::vector<Attachment>>> m_cabinetFiles;
    ProviderFamily<QString, StreamProvider<std::optional<Folder>>> m_folderById;
    std::unique_ptr<ComputedProvider<std::optional<Folder>>> m_cabinetRootFolder;
    ProviderFamily<QString, StreamProvider<std::vector<Attachment>>> m_folderFiles;
    std::unique_ptr<ComputedProvider<CabinetDueGroups>> m_dueCabinetFiles;
    std::unique_ptr<ComputedProvider<std::vector<Attachment>>> m_starredCabinetFiles;
    std::unique_ptr<StreamProvider<std::vector<CabinetTag>>> m_cabinetTags;
};
