#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "core/files/cabinet_order.h"
#include "pages/cabinet/shared/fm_value_notifier.h"
#include "providers/provider_value.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CabinetProviders;
class FmVisibleFiles;
class ProviderContainer;

// The four tabs of the desktop file detail pane, in their order: 信息, 索引, 摘要, 历史.
enum class FmDetailTab { info, indexed, summary, history };

LEDRA_APP_EXPORT QString nameOf(FmDetailTab tab);
LEDRA_APP_EXPORT QString labelOf(FmDetailTab tab);

// The desktop file manager's view state, which its panes, menus and dialogs share: the
// selection, search, filter, order and panes, and the files the list shows. Made on first use
// as a child of the container (see of()), it lives as long as the container does and is never
// stored. Each value is made on its first use, over the cabinet providers.
class LEDRA_APP_EXPORT FmViewState : public QObject
{
    Q_OBJECT
public:
    // The container's one state, made on first use.
    static FmViewState &of(ProviderContainer &providers);
    ~FmViewState() override;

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

private:
    FmViewState(CabinetProviders &cabinet, QObject *parent);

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
};
