#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "core/db/tasks_table.h"
#include "core/tasks/timeline.h"
#include "providers/provider_family.h"
#include "providers/provider_value.h"

#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class ProviderFoundation;
class TaskFieldsCacheNotifier;
class TaskStagesCacheNotifier;

// A viewer's hold on one provider of a stream family (provider_family.h).
template<class T>
using StreamLease = ProviderLease<StreamProvider<T>>;

// The tasks: the streams of the task data-access object over tasks, their attachments,
// categories and departments, what is computed from them once per change, and the caches of
// the tasks' custom fields and stages. Over the foundation's database and "now".
class LEDRA_APP_EXPORT TaskProviders
{
public:
    explicit TaskProviders(ProviderFoundation &foundation);
    ~TaskProviders();
    TaskProviders(const TaskProviders &) = delete;
    TaskProviders &operator=(const TaskProviders &) = delete;

    StreamProvider<std::vector<Task>> &tasksProvider();
    // Passed through monotonicStatus.
    StreamLease<std::optional<Task>> taskByIdProvider(qint64 id);
    StreamProvider<std::vector<Task>> &recycleBinProvider();
    StreamProvider<std::vector<Attachment>> &allAttachmentsProvider();
    StreamLease<std::vector<Attachment>> taskAttachmentsProvider(qint64 taskId);
    StreamProvider<QStringList> &allCategoriesProvider();
    StreamProvider<QStringList> &departmentsProvider();
    // The stored categories, or the seven built-ins while none have arrived.
    ComputedProvider<QStringList> &categoryOptionsProvider();
    // The tasks that have an attachment.
    ComputedProvider<QSet<qint64>> &taskAttachmentIdsProvider();
    ComputedProvider<TaskStats> &taskStatsProvider();
    // The custom field values of all tasks.
    TaskFieldsCacheNotifier &taskFieldsCacheProvider();
    // The stages of all tasks.
    TaskStagesCacheNotifier &taskStagesCacheProvider();
    // The family instances of this group alive now.
    int familyProviderCount() const;

private:
    ProviderFoundation &m_foundation;
    std::unique_ptr<StreamProvider<std::vector<Task>>> m_tasks;
    ProviderFamily<qint64, StreamProvider<std::optional<Task>>> m_taskById;
    std::unique_ptr<StreamProvider<std::vector<Task>>> m_recycleBin;
    std::unique_ptr<StreamProvider<std::vector<Attachment>>> m_allAttachments;
    ProviderFamily<qint64, StreamProvider<std::vector<Attachment>>> m_taskAttachments;
    std::unique_ptr<StreamProvider<QStringList>> m_allCategories;
    std::unique_ptr<StreamProvider<QStringList>> m_departments;
    std::unique_ptr<ComputedProvider<QStringList>> m_categoryOptions;
    std::unique_ptr<ComputedProvider<QSet<qint64>>> m_taskAttachmentIds;
    std::unique_ptr<ComputedProvider<TaskStats>> m_taskStats;
    std::unique_ptr<TaskFieldsCacheNotifier> m_taskFieldsCache;
    std::unique_ptr<TaskStagesCacheNotifier> m_taskStagesCache;
};
