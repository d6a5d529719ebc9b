#include "providers/cabinet_providers.h"

#include "core/db/app_database.h"
#include "core/db/cabinet_dao.h"
#include "core/db/task_dao.h"
#include "core/files/cabinet_order.h"
#include "providers/provider_foundation.h"
#include "providers/provider_slots.h"

CabinetProviders::CabinetProviders(ProviderFoundation &foundation)
    : m_foundation(foundation), m_folderById(&foundation,
                                             [this](const QString &id) {
                                                 return std::make_unique<StreamProvider<std::optional<Folder>>>(
                                                     m_foundation.dbProvider().cabinetDao().watchFolder(id));
                                             }),
      m_folderFiles(&foundation, [this](const QString &folderId) {
          return std::make_unique<StreamProvider<std::vector<Attachment>>>(
              m_foundation.dbProvider().cabinetDao().watchFolderFiles(folderId));
      })
{
}

CabinetProviders::~CabinetProviders() = default;

StreamProvider<std::vector<Folder>> &CabinetProviders::foldersProvider()
{
    return streamSlot<std::vector<Folder>>(m_folders,
                                           [this] { return m_foundation.dbProvider().cabinetDao().watchFolders(); });
}

ComputedProvider<std::vector<FolderNode>> &CabinetProviders::folderTreeProvider()
{
    if (!m_folderTree) {
        StreamProvider<std::vector<Folder>> &folders = foldersProvider();
        m_folderTree = std::make_unique<ComputedProvider<std::vector<FolderNode>>>(
            [&folders] { return buildFolderForest(folders.valueOrEmpty()); },
            std::vector<ProviderNotifier *>{&folders});
    }
    return *m_folderTree;
}

StreamProvider<std::vector<Attachment>> &CabinetProviders::cabinetFilesProvider()
{
    return streamSlot<std::vector<Attachment>>(
        m_cabinetFiles, [this] { return m_foundation.dbProvider().cabinetDao().watchCabinetFiles(); });
}

StreamLease<std::optional<Folder>> CabinetProviders::folderByIdProvider(const QString &id)
{
    return m_folderById.lease(id);
}

ComputedProvider<std::optional<Folder>> &CabinetProviders::cabinetRootFolderProvider()
{
    if (!m_cabinetRootFolder) {
        StreamProvider<std::vector<Folder>> &folders = foldersProvider();
        m_cabinetRootFolder = std::make_unique<ComputedProvider<std::optional<Folder>>>(
            [&folders]() -> std::optional<Folder> {
                for (const Folder &folder : folders.valueOrEmpty()) {
                    if (folder.id() == QLatin1String(kCabinetRootId))
                        return folder;
                }
                return std::nullopt;
            },
            std::vector<ProviderNotifier *>{&folders});
    }
    return *m_cabinetRootFolder;
}

StreamLease<std::vector<Attachment>> CabinetProviders::folderFilesProvider(const QString &folderId)
{
    return m_folderFiles.lease(folderId);
}

ComputedProvider<CabinetDueGroups> &CabinetProviders::dueCabinetFilesProvider()
{
    if (!m_dueCabinetFiles) {
        StreamProvider<std::vector<Attachment>> &files = cabinetFilesProvider();
        m_dueCabinetFiles = std::make_unique<ComputedProvider<CabinetDueGroups>>(
            [this, &files] { return buildCabinetDueGroups(files.valueOrEmpty(), m_foundation.nowProvider()); },
            std::vector<ProviderNotifier *>{&files, &m_foundation.nowNotifier()});
    }
    return *m_dueCabinetFiles;
}

ComputedProvider<std::vector<Attachment>> &CabinetProviders::starredCabinetFilesProvider()
{
    if (!m_starredCabinetFiles) {
        StreamProvider<std::vector<Attachment>> &files = cabinetFilesProvider();
        m_starredCabinetFiles = std::make_unique<ComputedProvider<std::vector<Attachment>>>(
            [&files] { return starredCabinetFiles(files.valueOrEmpty()); }, std::vector<ProviderNotifier *>{&files});
    }
    return *m_starredCabinetFiles;
}

StreamProvider<std::vector<CabinetTag>> &CabinetProviders::cabinetTagsProvider()
{
    return streamSlot<std::vector<CabinetTag>>(
        m_cabinetTags, [this] { return m_foundation.dbProvider().taskDao().watchCabinetTags(); });
}

int CabinetProviders::familyProviderCount() const
{
    return m_folderById.size() + m_folderFiles.size();
}
