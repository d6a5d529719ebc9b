#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "core/db/module_items_table.h"
#include "core/tasks/timeline.h"
#include "providers/provider_family.h"
#include "providers/provider_value.h"
#include "providers/records_notifiers.h"
#include "providers/task_providers.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class AccountProviders;
class ProviderFoundation;

// The records: the module records and their attachments, and the records tab's categories,
// choices and timeline. Over the foundation's database and "now", the task providers (the
// categories, the tasks and their field cache) and the guest's demo rows of the account.
class LEDRA_APP_EXPORT RecordProviders
{
public:
    RecordProviders(ProviderFoundation &foundation, TaskProviders &tasks, AccountProviders &account);
    ~RecordProviders();
    RecordProviders(const RecordProviders &) = delete;
    RecordProviders &operator=(const RecordProviders &) = delete;

    StreamProvider<std::vector<ModuleItem>> &moduleItemsProvider(WorkModule module);
    StreamLease<std::optional<ModuleItem>> moduleItemByIdProvider(qint64 id);
    StreamLease<std::vector<Attachment>> moduleAttachmentsProvider(qint64 moduleItemId);
    // The record categories (recordCategoriesOf) of the task providers' category options.
    ComputedProvider<QStringList> &recordCategoriesProvider();
    RecordsCategoryNotifier *recordsCategoryProvider();
    RecordsModeNotifier *recordsModeProvider();
    // The live tasks per trimmed category name, counted once per change of the tasks.
    ComputedProvider<QHash<QString, int>> &categoryTaskCountsProvider();
    // The timeline of the selected record category, with the custom field summaries of the
    // field cache (recordTimelineGroups).
    ComputedProvider<QList<TimelineGroupData>> &recordsTimelineGroupsProvider();
    // The family instances of this group alive now.
    int familyProviderCount() const;

private:
    ProviderFoundation &m_foundation;
    TaskProviders &m_tasks;
    AccountProviders &m_account;
    std::map<WorkModule, std::unique_ptr<StreamProvider<std::vector<ModuleItem>>>> m_moduleItems;
    ProviderFamily<qint64, StreamProvider<std::optional<ModuleItem>>> m_moduleItemById;
    ProviderFamily<qint64, StreamProvider<std::vector<Attachment>>> m_moduleAttachments;
    std::unique_ptr<ComputedProvider<QStringList>> m_recordCategories;
    std::unique_ptr<RecordsCategoryNotifier> m_recordsCategory;
    std::unique_ptr<RecordsModeNotifier> m_recordsMode;
    std::unique_ptr<ComputedProvider<QHash<QString, int>>> m_categoryTaskCounts;
    std::unique_ptr<ComputedProvider<QList<TimelineGroupData>>> m_recordsTimelineGroups;
    // Says "changed" after each change of the field cache, for the providers computed from it.
    std::unique_ptr<ProviderNotifier> m_taskFieldsCacheChanges;
};
