#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "core/files/cabinet_order.h"
#include "providers/fm_view_notifiers.h"
#include "providers/provider_value.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CabinetProviders;
class FmVisibleFiles;

// The cabinet screens' view state, kept for the whole run and never stored: the desktop file
// manager's selection, search, filter, order and panes, the files it shows, and the phone
// cabinet's folder, order and search. Over the cabinet providers.
class LEDRA_APP_EXPORT CabinetViewProviders
{
public:
    explicit CabinetViewProviders(CabinetProviders &cabinet);
    ~CabinetViewProviders();
    CabinetViewProviders(const CabinetViewProviders &) = delete;
    CabinetViewProviders &operator=(const CabinetViewProviders &) = delete;

    // The desktop file manager's view state (fm_view_notifiers.h).
    FmValueNotifier<QString> &fmSelectedFolderProvider();
    FmValueNotifier<QSet<QString>> &fmExpandedFoldersProvider();
    FmValueNotifier<std::optional<qint64>> &fmSelectedFileProvider();
    FmValueNotifier<QString> &fmSearchQueryProvider();
    FmValueNotifier<QString> &fmTagFilterProvider();
    FmValueNotifier<FmSortMode> &fmSortModeProvider();
    FmValueNotifier<FmViewMode> &fmViewModeProvider();
    FmValueNotifier<FmDetailTab> &fmDetailTabProvider();
    // The row of the selected file in the cabinet files; none while none is selected, while
    // the files load, or when the file is gone.
    ComputedProvider<std::optional<Attachment>> &fmSelectedFileRowProvider();
    // The selected folder's files, filtered by the search text and the tag, in the sort order.
    ProviderNotifier &fmVisibleFilesProvider();
    const std::vector<Attachment> &fmVisibleFiles();

    // The phone cabinet's view state. The folder it shows, "cabinet-root" at first.
    FmValueNotifier<QString> &fmCurrentFolderProvider();
    FmValueNotifier<FmSortMode> &fmRecordsSortProvider();
    // The phone cabinet's search text as typed.
    FmValueNotifier<QString> &fmRecordsSearchProvider();

private:
    CabinetProviders &m_cabinet;
    std::unique_ptr<FmValueNotifier<QString>> m_fmSelectedFolder;
    std::unique_ptr<FmValueNotifier<QSet<QString>>> m_fmExpandedFolders;
    std::unique_ptr<FmValueNotifier<std::optional<qint64>>> m_fmSelectedFile;
    std::unique_ptr<FmValueNotifier<QString>> m_fmSearchQuery;
    std::unique_ptr<FmValueNotifier<QString>> m_fmTagFilter;
    std::unique_ptr<FmValueNotifier<FmSortMode>> m_fmSortMode;
    std::unique_ptr<FmValueNotifier<FmViewMode>> m_fmViewMode;
    std::unique_ptr<FmValueNotifier<FmDetailTab>> m_fmDetailTab;
    std::unique_ptr<ComputedProvider<std::optional<Attachment>>> m_fmSelectedFileRow;
    std::unique_ptr<FmVisibleFiles> m_fmVisibleFiles;
    std::unique_ptr<FmValueNotifier<QString>> m_fmCurrentFolder;
    std::unique_ptr<FmValueNotifier<FmSortMode>> m_fmRecordsSort;
    std::unique_ptr<FmValueNotifier<QString>> m_fmRecordsSearch;
};
