#include "providers/provider_container.h"

#include "core/db/app_database.h"
#include "core/db/cabinet_dao.h"
#include "providers/fm_visible_files.h"

#include <memory>
#include <optional>
#include <vector>

// The file cabinet's shared providers: the folder and cabinet-file streams of CabinetDao and
// the values both cabinet layouts derive from them.

StreamProvider<std::vector<Folder>> &ProviderContainer::foldersProvider()
{
    if (!m_folders)
        m_folders = std::make_unique<StreamProvider<std::vector<Folder>>>(dbProvider().cabinetDao().watchFolders());
    return *m_folders;
}

ComputedProvider<std::vector<FolderNode>> &ProviderContainer::folderTreeProvider()
{
    if (!m_folderTree) {
        StreamProvider<std::vector<Folder>> &folders = foldersProvider();
        m_folderTree = std::make_unique<ComputedProvider<std::vector<FolderNode>>>(
            [&folders] { return buildFolderForest(folders.valueOrEmpty()); },
            std::vector<ProviderNotifier *>{&folders});
    }
    return *m_folderTree;
}

StreamProvider<std::vector<Attachment>> &ProviderContainer::cabinetFilesProvider()
{
    if (!m_cabinetFiles) {
        m_cabinetFiles =
            std::make_unique<StreamProvider<std::vector<Attachment>>>(dbProvider().cabinetDao().watchCabinetFiles());
    }
    return *m_cabinetFiles;
}

StreamLease<std::optional<Folder>> ProviderContainer::folderByIdProvider(const QString &id)
{
    return m_folderById.lease(id);
}

ComputedProvider<std::optional<Folder>> &ProviderContainer::cabinetRootFolderProvider()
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

StreamLease<std::vector<Attachment>> ProviderContainer::folderFilesProvider(const QString &folderId)
{
    return m_folderFiles.lease(folderId);
}

ComputedProvider<CabinetDueGroups> &ProviderContainer::dueCabinetFilesProvider()
{
    if (!m_dueCabinetFiles) {
        StreamProvider<std::vector<Attachment>> &files = cabinetFilesProvider();
        m_dueCabinetFiles = std::make_unique<ComputedProvider<CabinetDueGroups>>(
            [this, &files] { return buildCabinetDueGroups(files.valueOrEmpty(), nowProvider()); },
            std::vector<ProviderNotifier *>{&files, &nowNotifier()});
    }
    return *m_dueCabinetFiles;
}

ComputedProvider<std::vector<Attachment>> &ProviderContainer::starredCabinetFilesProvider()
{
    if (!m_starredCabinetFiles) {
        StreamProvider<std::vector<Attachment>> &files = cabinetFilesProvider();
        m_starredCabinetFiles = std::make_unique<ComputedProvider<std::vector<Attachment>>>(
            [&files] { return starredCabinetFiles(files.valueOrEmpty()); }, std::vector<ProviderNotifier *>{&files});
    }
    return *m_starredCabinetFiles;
}

// ---- The desktop file manager's view state ----

QString nameOf(FmDetailTab tab)
{
    switch (tab) {
    case FmDetailTab::info: return QStringLiteral("info");
    case FmDetailTab::indexed: return QStringLiteral("indexed");
    case FmDetailTab::summary: return QStringLiteral("summary");
    case FmDetailTab::history: return QStringLiteral("history");
    }
    return QStringLiteral("info");
}

QString labelOf(FmDetailTab tab)
{
    switch (tab) {
    case FmDetailTab::info: return QStringLiteral("信息");
    case FmDetailTab::indexed: return QStringLiteral("索引");
    case FmDetailTab::summary: return QStringLiteral("摘要");
    case FmDetailTab::history: return QStringLiteral("历史");
    }
    return QString();
}

namespace {

template<class T>
FmValueNotifier<T> &fmValue(std::unique_ptr<FmValueNotifier<T>> &slot, T initial)
{
    if (!slot)
        slot = std::make_unique<FmValueNotifier<T>>(std::move(initial));
    return *slot;
}

}  // namespace

FmValueNotifier<QString> &ProviderContainer::fmSelectedFolderProvider()
{
    return fmValue(m_fmSelectedFolder, QString::fromLatin1(kCabinetRootId));
}

FmValueNotifier<QSet<QString>> &ProviderContainer::fmExpandedFoldersProvider()
{
    return fmValue(m_fmExpandedFolders, QSet<QString>{QString::fromLatin1(kCabinetRootId)});
}

FmValueNotifier<std::optional<qint64>> &ProviderContainer::fmSelectedFileProvider()
{
    return fmValue(m_fmSelectedFile, std::optional<qint64>());
}

FmValueNotifier<QString> &ProviderContainer::fmSearchQueryProvider()
{
    return fmValue(m_fmSearchQuery, QString());
}

FmValueNotifier<QString> &ProviderContainer::fmTagFilterProvider()
{
    return fmValue(m_fmTagFilter, QString());
}

FmValueNotifier<FmSortMode> &ProviderContainer::fmSortModeProvider()
{
    return fmValue(m_fmSortMode, FmSortMode::name);
}

FmValueNotifier<FmViewMode> &ProviderContainer::fmViewModeProvider()
{
    return fmValue(m_fmViewMode, FmViewMode::basic);
}

FmValueNotifier<FmDetailTab> &ProviderContainer::fmDetailTabProvider()
{
    return fmValue(m_fmDetailTab, FmDetailTab::info);
}

ComputedProvider<std::optional<Attachment>> &ProviderContainer::fmSelectedFileRowProvider()
{
    if (!m_fmSelectedFileRow) {
        FmValueNotifier<std::optional<qint64>> &selected = fmSelectedFileProvider();
        StreamProvider<std::vector<Attachment>> &files = cabinetFilesProvider();
        m_fmSelectedFileRow = std::make_unique<ComputedProvider<std::optional<Attachment>>>(
            [&selected, &files]() -> std::optional<Attachment> {
                if (!selected.value() || !files.latest())
                    return std::nullopt;
                for (const Attachment &file : *files.latest()) {
                    if (file.id() == *selected.value())
                        return file;
                }
                return std::nullopt;
            },
            std::vector<ProviderNotifier *>{&selected, &files});
    }
    return *m_fmSelectedFileRow;
}

ProviderNotifier &ProviderContainer::fmVisibleFilesProvider()
{
    if (!m_fmVisibleFiles)
        m_fmVisibleFiles = std::make_unique<FmVisibleFiles>(*this);
    return *m_fmVisibleFiles;
}

const std::vector<Attachment> &ProviderContainer::fmVisibleFiles()
{
    fmVisibleFilesProvider();
    return m_fmVisibleFiles->value();
}
