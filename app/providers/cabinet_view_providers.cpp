#include "providers/cabinet_view_providers.h"

#include "core/db/folder_tree.h"
#include "providers/cabinet_providers.h"
#include "providers/fm_visible_files.h"

CabinetViewProviders::CabinetViewProviders(CabinetProviders &cabinet) : m_cabinet(cabinet) {}

CabinetViewProviders::~CabinetViewProviders() = default;

// ---- The desktop file manager's view state ----

QString nameOf(FmDetailTab tab)
{
    switch (tab) {
    case FmDetailTab::info:
        return QStringLiteral("info");
    case FmDetailTab::indexed:
        return QStringLiteral("indexed");
    case FmDetailTab::summary:
        return QStringLiteral("summary");
    case FmDetailTab::history:
        return QStringLiteral("history");
    }
    return QStringLiteral("info");
}

QString labelOf(FmDetailTab tab)
{
    switch (tab) {
    case FmDetailTab::info:
        return QStringLiteral("信息");
    case FmDetailTab::indexed:
        return QStringLiteral("索引");
    case FmDetailTab::summary:
        return QStringLiteral("摘要");
    case FmDetailTab::history:
        return QStringLiteral("历史");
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

FmValueNotifier<QString> &CabinetViewProviders::fmSelectedFolderProvider()
{
    return fmValue(m_fmSelectedFolder, QString::fromLatin1(kCabinetRootId));
}

FmValueNotifier<QSet<QString>> &CabinetViewProviders::fmExpandedFoldersProvider()
{
    return fmValue(m_fmExpandedFolders, QSet<QString>{QString::fromLatin1(kCabinetRootId)});
}

FmValueNotifier<std::optional<qint64>> &CabinetViewProviders::fmSelectedFileProvider()
{
    return fmValue(m_fmSelectedFile, std::optional<qint64>());
}

FmValueNotifier<QString> &CabinetViewProviders::fmSearchQueryProvider()
{
    return fmValue(m_fmSearchQuery, QString());
}

FmValueNotifier<QString> &CabinetViewProviders::fmTagFilterProvider()
{
    return fmValue(m_fmTagFilter, QString());
}

FmValueNotifier<FmSortMode> &CabinetViewProviders::fmSortModeProvider()
{
    return fmValue(m_fmSortMode, FmSortMode::name);
}

FmValueNotifier<FmViewMode> &CabinetViewProviders::fmViewModeProvider()
{
    return fmValue(m_fmViewMode, FmViewMode::basic);
}

FmValueNotifier<FmDetailTab> &CabinetViewProviders::fmDetailTabProvider()
{
    return fmValue(m_fmDetailTab, FmDetailTab::info);
}

ComputedProvider<std::optional<Attachment>> &CabinetViewProviders::fmSelectedFileRowProvider()
{
    if (!m_fmSelectedFileRow) {
        FmValueNotifier<std::optional<qint64>> &selected = fmSelectedFileProvider();
        StreamProvider<std::vector<Attachment>> &files = m_cabinet.cabinetFilesProvider();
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

ProviderNotifier &CabinetViewProviders::fmVisibleFilesProvider()
{
    if (!m_fmVisibleFiles)
        m_fmVisibleFiles = std::make_unique<FmVisibleFiles>(m_cabinet, *this);
    return *m_fmVisibleFiles;
}

const std::vector<Attachment> &CabinetViewProviders::fmVisibleFiles()
{
    fmVisibleFilesProvider();
    return m_fmVisibleFiles->value();
}

// ---- The phone cabinet's view state ----

FmValueNotifier<QString> &CabinetViewProviders::fmCurrentFolderProvider()
{
    return fmValue(m_fmCurrentFolder, QString::fromLatin1(kCabinetRootId));
}

FmValueNotifier<FmSortMode> &CabinetViewProviders::fmRecordsSortProvider()
{
    return fmValue(m_fmRecordsSort, FmSortMode::name);
}

FmValueNotifier<QString> &CabinetViewProviders::fmRecordsSearchProvider()
{
    return fmValue(m_fmRecordsSearch, QString());
}
