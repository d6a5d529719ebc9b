#pragma once

#include "app_export.h"
#include "core/files/cabinet_order.h"
#include "pages/cabinet/shared/fm_value_notifier.h"

#include <QObject>
#include <QString>

#include <memory>

class ProviderContainer;

// What the phone cabinet view (CabinetViewState) keeps for the whole run, never stored: the
// folder it shows, its sort order and its search text. Made on first use as a child of the
// container (see of()), it lives as long as the container does. Each value is made on its
// first use.
class LEDRA_APP_EXPORT CabinetViewChoices : public QObject
{
    Q_OBJECT
public:
    // The container's one state, made on first use.
    static CabinetViewChoices &of(ProviderContainer &providers);
    ~CabinetViewChoices() override;

    // The folder it shows, "cabinet-root" at first.
    FmValueNotifier<QString> &fmCurrentFolderProvider();
    FmValueNotifier<FmSortMode> &fmRecordsSortProvider();
    // The search text as typed.
    FmValueNotifier<QString> &fmRecordsSearchProvider();

private:
    explicit CabinetViewChoices(QObject *parent);

    std::unique_ptr<FmValueNotifier<QString>> m_fmCurrentFolder;
    std::unique_ptr<FmValueNotifier<FmSortMode>> m_fmRecordsSort;
    std::unique_ptr<FmValueNotifier<QString>> m_fmRecordsSearch;
};
