/*
 * Hands out the task streams from slots and families: a whole-list accessor passes its own member
 * and a query of the task data-access object to the slot helper, while a stream for one task id is
 * leased from a family. The computed providers first ask for the stream they need, then name it as
 * a dependency, so reading one sets up what lies beneath it. The foundation is held by reference
 * and used when providers are made, so it must outlive this object.
 */
#include "providers/task_providers.h"

#include "core/custom_fields/task_fields_cache.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/rules/work_categories.h"
#include "core/stages/task_stages_cache.h"
#include "providers/monotonic_status.h"
#include "providers/provider_foundation.h"
#include "providers/provider_slots.h"

// Both family factories capture `this` and reach the foundation when they run, which holds because
// the class cannot be copied.
TaskProviders::TaskProviders(ProviderFoundation &foundation)
    : m_foundation(foundation),
      m_taskById(&foundation,
                 [this](const qint64 &id) {
                     // Of the streams here, this one alone goes through monotonicStatus, so a task
                     // read by id need not match its row in tasksProvider at every moment.
                     return std::make_unique<StreamProvider<std::optional<Task>>>(
                         monotonicStatus(m_foundation.dbProvider().taskDao().watchById(id), m_foundation.timers()));
                 }),
      m_taskAttachments(&foundation, [this](const qint64 &taskId) {
          return std::make_unique<StreamProvider<std::vector<Attachment>>>(
              m_foundation.dbProvider().taskDao().watchTaskAttachments(taskId));
      })
{
}

// Defined here because the header only forward-declares the two cache notifiers, and unique_ptr
// needs their full types to delete them. Members go in reverse order of declaration, so keep each
// computed provider declared after the stream it refers to.
TaskProviders::~TaskProviders() = default;

StreamProvider<std::vector<Task>> &TaskProviders::tasksProvider()
{
    return streamSlot<std::vector<Task>>(m_tasks, [this] { return m_foundation.dbProvider().taskDao().watchAll(); });
}

StreamLease<std::optional<Task>> TaskProviders::taskByIdProvider(qint64 id)
{
    return m_taskById.lease(id);
}

StreamProvider<std::vector<Task>> &TaskProviders::recycleBinProvider()
{
    return streamSlot<std::vector<Task>>(m_recycleBin,
                                         [this] { return m_foundation.dbProvider().taskDao().watchDeleted(); });
}

StreamProvider<std::vector<Attachment>> &TaskProviders::allAttachmentsProvider()
{
    return streamSlot<std::vector<Attachment>>(
        m_allAttachments, [this] { return m_foundation.dbProvider().taskDao().watchAllAttachments(); });
}

StreamLease<std::vector<Attachment>> TaskProviders::taskAttachmentsProvider(qint64 taskId)
{
    return m_taskAttachments.lease(taskId);
}

StreamProvider<QStringList> &TaskProviders::allCategoriesProvider()
{
    return streamSlot<QStringList>(m_allCategories,
                                   [this] { return m_foundation.dbProvider().taskDao().watchAllCategories(); });
}

StreamProvider<QStringList> &TaskProviders::departmentsProvider()
{
    return streamSlot<QStringList>(m_departments,
                                   [this] { return m_foundation.dbProvider().taskDao().watchDepartments(); });
}

int TaskProviders::familyProviderCount() const
{
    return m_taskById.size() + m_taskAttachments.size();
}

ComputedProvider<QStringList> &TaskProviders::categoryOptionsProvider()
{
    StreamProvider<QStringList> &categories = allCategoriesProvider();
    // The captured reference names the provider held by m_allCategories, so it stays valid after
    // this call returns.
    return computedSlot<QStringList>(m_categoryOptions,
                                     [&categories] { return categories.valueOr(builtinCategories()); }, {&categories});
}

ComputedProvider<QSet<qint64>> &TaskProviders::taskAttachmentIdsProvider()
{
    StreamProvider<std::vector<Attachment>> &attachments = allAttachmentsProvider();
    return computedSlot<QSet<qint64>>(m_taskAttachmentIds,
                                      [&attachments] {
                                          QSet<qint64> ids;
                                          if (const std::vector<Attachment> *rows = attachments.latest()) {
                                              for (const Attachment &row : *rows) {
                                                  // Attachments without a task are passed over and
                                                  // repeats merge: rows for tasks 4, none, 4 and 9
                                                  // give {4, 9}.
                                                  if (row.taskId())
                                                      ids.insert(*row.taskId());
                                              }
                                          }
                                          return ids;
                                      },
                                      {&attachments});
}

ComputedProvider<TaskStats> &TaskProviders::taskStatsProvider()
{
    StreamProvider<std::vector<Task>> &tasks = tasksProvider();
    // The figures depend on the time as well as the tasks, so "now" is a dependency too and is
    // read afresh in each computation.
    return computedSlot<TaskStats>(
        m_taskStats, [this, &tasks] { return computeStats(tasks.valueOrEmpty(), m_foundation.nowProvider()); },
        {&tasks, &m_foundation.nowNotifier()});
}

TaskFieldsCacheNotifier &TaskProviders::taskFieldsCacheProvider()
{
    return *plainSlot(m_taskFieldsCache);
}

TaskStagesCacheNotifier &TaskProviders::taskStagesCacheProvider()
{
    return *plainSlot(m_taskStagesCache);
}
