#include "pages/cabinet/desktop/fm_view_state.h"

#include "core/db/folder_tree.h"
#include "pages/cabinet/desktop/fm_visible_files.h"
#include "providers/cabinet_providers.h"
#include "providers/provider_container.h"

FmViewState::FmViewState(CabinetProviders &cabinet, QObject *parent) : QObject(parent), m_cabinet(cabinet) {}

FmViewState::~FmViewState() = default;

FmViewState &FmViewState::of(ProviderContainer &providers)
{
    return providers.pageStates().fmView.orMake([&] { return new FmViewState(providers.cabinet(), &providers); });
}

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

FmValueNotifier<QString> &FmViewState::fmSelectedFolderProvider()
{
    return fmValue(m_fmSelectedFolder, QString::fromLatin1(kCabinetRootId));
}

FmValueNotifier<QSet<QString>> &FmViewState::fmExpandedFoldersProvider()
{
    return fmValue(m_fmExpandedFolders, QSet<QString>{QString::fromLatin1(kCabinetRootId)});
}

FmValueNotifier<std::optional<qint64>> &FmViewState::fmSelectedFileProvider()
{
    return fmValue(m_fmSelectedFile, std::optional<qint64>());
}

FmValueNotifier<QString> &FmViewState::fmSearchQueryProvider()
{
    return fmValue(m_fmSearchQuery, QString());
}

FmValueNotifier<QString> &FmViewState::fmTagFilterProvider()
{
    return fmValue(m_fmTagFilter, QString());
}

FmValueNotifier<FmSortMode> &FmViewState::fmSortModeProvider()
{
    return fmValue(m_fmSortMode, FmSortMode::name);
}

FmValueNotifier<FmViewMode> &FmViewState::fmViewModeProvider()
{
    return fmValue(m_fmViewMode, FmViewMode::basic);
}

FmValueNotifier<FmDetailTab> &FmViewState::fmDetailTabProvider()
{
    return fmValue(m_fmDetailTab, FmDetailTab::info);
}

ComputedProvider<std::optional<Attachment>> &FmViewState::fmSelectedFileRowProvider()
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

ProviderNotifier &FmViewState::fmVisibleFilesProvider()
{
    if (!m_fmVisibleFiles)
        m_fmVisibleFiles = std::make_unique<FmVisibleFiles>(m_cabinet, *this);
    return *m_fmVisibleFiles;
}

const std::vector<Attachment> &FmViewState::fmVisibleFiles()
{
    fmVisibleFilesProvider();
    return m_fmVisibleFiles->value();
}
