#include "pages/cabinet/phone/cabinet_view_choices.h"

#include "core/db/folder_tree.h"
#include "providers/provider_container.h"

CabinetViewChoices::CabinetViewChoices(QObject *parent) : QObject(parent) {}

CabinetViewChoices::~CabinetViewChoices() = default;

CabinetViewChoices &CabinetViewChoices::of(ProviderContainer &providers)
{
    return providers.pageStates().cabinetViewChoices.orMake([&] { return new CabinetViewChoices(&providers); });
}

FmValueNotifier<QString> &CabinetViewChoices::fmCurrentFolderProvider()
{
    return fmValue(m_fmCurrentFolder, QString::fromLatin1(kCabinetRootId));
}

FmValueNotifier<FmSortMode> &CabinetViewChoices::fmRecordsSortProvider()
{
    return fmValue(m_fmRecordsSort, FmSortMode::name);
}

FmValueNotifier<QString> &CabinetViewChoices::fmRecordsSearchProvider()
{
    return fmValue(m_fmRecordsSearch, QString());
}
