#include "pages/tasks/search/task_search_state.h"

#include "core/tasks/task_search.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

namespace {

QString statusPill(TaskStatus status)
{
    switch (status) {
    case TaskStatus::done:
        return QStringLiteral("已办结");
    case TaskStatus::overdue:
        return QStringLiteral("已超期");
    default:
        return QStringLiteral("进行中");
    }
}

}  // namespace

TaskSearchState::TaskSearchState(QObject *parent) : QObject(parent), m_now(QDateTime::currentDateTime()) {}

void TaskSearchState::attach(ProviderContainer &providers)
{
    m_now = providers.nowProvider();
    connect(&providers.nowNotifier(), &ProviderNotifier::changed, this, [this, &providers] {
        m_now = providers.nowProvider();
        refresh();
    });
    auto &tasks = providers.tasksProvider();
    auto &files = providers.allAttachmentsProvider();
    // The watches' values are shared, not copied.
    connect(&tasks, &ProviderNotifier::changed, this, [this, &tasks] {
        m_tasks = tasks.shared();
        refresh();
    });
    connect(&files, &ProviderNotifier::changed, this, [this, &files] {
        m_attachments = files.shared();
        refresh();
    });
    m_tasks = tasks.shared();
    m_attachments = files.shared();
    refresh();
}

void TaskSearchState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void TaskSearchState::setTasks(const std::vector<Task> &tasks)
{
    m_tasks = std::make_shared<const std::vector<Task>>(tasks);
    refresh();
}

void TaskSearchState::setAttachments(const std::vector<Attachment> &attachments)
{
    m_attachments = std::make_shared<const std::vector<Attachment>>(attachments);
    refresh();
}

void TaskSearchState::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    refresh();
}

QString TaskSearchState::emptyText() const
{
    return queryBlank() ? QStringLiteral("还没有任务，去任务页新建一个吧")
                        : QStringLiteral("没有匹配「") + m_query.trimmed() + QStringLiteral("」的内容");
}

void TaskSearchState::refresh()
{
    m_taskRows.clear();
    static const std::vector<Task> noTasks;
    static const std::vector<Attachment> noFiles;
    for (const Task &task : filterTasksByKeyword(m_tasks ? *m_tasks : noTasks, m_query)) {
        m_taskRows.append(QVariantMap{{QStringLiteral("id"), task.id()},
                                      {QStringLiteral("name"), task.name()},
                                      {QStringLiteral("subtitle"), searchTaskSubtitle(task, m_now)},
                                      {QStringLiteral("status"), nameOf(task.status())},
                                      {QStringLiteral("statusLabel"), statusPill(task.status())}});
    }
    m_fileRows.clear();
    if (!queryBlank()) {
        for (const Attachment &file : filterCabinetFiles(m_attachments ? *m_attachments : noFiles, m_query)) {
            m_fileRows.append(QVariantMap{{QStringLiteral("id"), file.id()},
                                          {QStringLiteral("name"), file.name()},
                                          {QStringLiteral("subtitle"), searchFileSubtitle(file)},
                                          {QStringLiteral("isImage"), file.isImage()}});
        }
    }
    emit resultsChanged();
}
