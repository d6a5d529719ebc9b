#include "core/db/folder_tree.h"
#include "core/files/cabinet_order.h"
#include "providers/fm_view_notifiers.h"
#include "providers/provider_container.h"

#include <QString>

#include <memory>

namespace {

template<class T>
FmValueNotifier<T> &phoneValue(std::unique_ptr<FmValueNotifier<T>> &slot, T initial)
{
    if (!slot)
        slot = std::make_unique<FmValueNotifier<T>>(std::move(initial));
    return *slot;
}

}  // namespace

FmValueNotifier<QString> &ProviderContainer::fmCurrentFolderProvider()
{
    return phoneValue(m_fmCurrentFolder, QString::fromLatin1(kCabinetRootId));
}

FmValueNotifier<FmSortMode> &ProviderContainer::fmRecordsSortProvider()
{
    return phoneValue(m_fmRecordsSort, FmSortMode::name);
}

FmValueNotifier<QString> &ProviderContainer::fmRecordsSearchProvider()
{
    return phoneValue(m_fmRecordsSearch, QString());
}
