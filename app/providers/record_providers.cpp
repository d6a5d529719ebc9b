#include "providers/record_providers.h"

#include "core/categories/record_categories.h"
#include "core/custom_fields/task_fields_cache.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/tasks/record_timeline.h"
#include "providers/account_providers.h"
#include "providers/provider_foundation.h"
#include "providers/provider_slots.h"

RecordProviders::RecordProviders(ProviderFoundation &foundation, TaskProviders &tasks, AccountProviders &account)
    : m_foundation(foundation), m_tasks(tasks), m_account(account),
      m_moduleItemById(&foundation,
                       [this](const qint64 &id) {
                           return std::make_unique<StreamProvider<std::optional<ModuleItem>>>(
                               m_foundation.dbProvider().taskDao().watchModuleItemById(id));
                       }),
      m_moduleAttachments(&foundation, [this](const qint64 &moduleItemId) {
          return std::make_unique<StreamProvider<std::vector<Attachment>>>(
              m_foundation.dbProvider().taskDao().watchModuleAttachments(moduleItemId));
      })
{
}

RecordProviders::~RecordProviders() = default;

StreamProvider<std::vector<ModuleItem>> &RecordProviders::moduleItemsProvider(WorkModule module)
{
    return streamSlot<std::vector<ModuleItem>>(
        m_moduleItems[module], [this, module] { return m_foundation.dbProvider().taskDao().watchModuleDesc(module); });
}

StreamLease<std::optional<ModuleItem>> RecordProviders::moduleItemByIdProvider(qint64 id)
{
    return m_moduleItemById.lease(id);
}

StreamLease<std::vector<Attachment>> RecordProviders::moduleAttachmentsProvider(qint64 moduleItemId)
{
    return m_moduleAttachments.lease(moduleItemId);
}

int RecordProviders::familyProviderCount() const
{
    return m_moduleItemById.size() + m_moduleAttachments.size();
}

ComputedProvider<QStringList> &RecordProviders::recordCategoriesProvider()
{
    ComputedProvider<QStringList> &options = m_tasks.categoryOptionsProvider();
    return computedSlot<QStringList>(m_recordCategories, [&options] { return recordCategoriesOf(options.value()); },
                                     {&options});
}

RecordsCategoryNotifier *RecordProviders::recordsCategoryProvider()
{
    if (!m_recordsCategory) {
        ComputedProvider<QStringList> &categories = recordCategoriesProvider();
        m_recordsCategory =
            std::make_unique<RecordsCategoryNotifier>([&categories] { return categories.value().size(); });
    }
    return m_recordsCategory.get();
}

RecordsModeNotifier *RecordProviders::recordsModeProvider()
{
    return plainSlot(m_recordsMode);
}

ComputedProvider<QHash<QString, int>> &RecordProviders::categoryTaskCountsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = m_tasks.tasksProvider();
    return computedSlot<QHash<QString, int>>(m_categoryTaskCounts,
                                             [&tasks] { return taskCountsByCategory(tasks.valueOrEmpty()); }, {&tasks});
}

ComputedProvider<QList<TimelineGroupData>> &RecordProviders::recordsTimelineGroupsProvider()
{
    if (m_recordsTimelineGroups)
        return *m_recordsTimelineGroups;
    if (!m_taskFieldsCacheChanges) {
        m_taskFieldsCacheChanges = std::make_unique<ProviderNotifier>();
        QObject::connect(&m_tasks.taskFieldsCacheProvider(), &TaskFieldsCacheNotifier::stateChanged,
                         m_taskFieldsCacheChanges.get(), &ProviderNotifier::changed);
    }
    StreamProvider<std::vector<Task>> &tasks = m_tasks.tasksProvider();
    ComputedProvider<QStringList> &categories = recordCategoriesProvider();
    RecordsCategoryNotifier *selected = recordsCategoryProvider();
    ComputedProvider<QSet<qint64>> &withAttachments = m_tasks.taskAttachmentIdsProvider();
    ComputedProvider<QSet<qint64>> &demo = m_account.guestDemoTaskIdsProvider();
    TaskFieldsCacheNotifier &fields = m_tasks.taskFieldsCacheProvider();
    return computedSlot<QList<TimelineGroupData>>(
        m_recordsTimelineGroups,
        [this, &tasks, &categories, selected, &withAttachments, &demo, &fields] {
            const QString category = recordCategoryAt(selected->value(), categories.value());
            return recordTimelineGroups(tasks.valueOrEmpty(), category, m_foundation.nowProvider(),
                                        withAttachments.value(), std::optional<QSet<qint64>>(demo.value()),
                                        fields.state());
        },
        {&tasks, &categories, selected, &withAttachments, &demo, m_taskFieldsCacheChanges.get(),
         &m_foundation.nowNotifier()});
}
