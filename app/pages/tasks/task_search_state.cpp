/*
 * Keeps the result rows of a search over tasks and attachments in step with the query and the
 * provided data. New tasks, new attachments and a changed query each end in refresh(), which
 * rebuilds both row lists from scratch and emits resultsChanged once.
 */
#include "pages/tasks/task_search_state.h"

#include "core/tasks/task_search.h"
#include "pages/shell/page_providers.h"
#include "providers/provider_container.h"

namespace {

QString statusPill(TaskStatus status)
{
    switch (status) {
    case TaskStatus::done:
        return QStringLiteral("已办结");
    case TaskStatus::overdue:
        return QStringLiteral("已超期");
    // Any status other than done or overdue counts as in progress.
    default:
        return QStringLiteral("进行中");
    }
}

}  // namespace

TaskSearchState::TaskSearchState(QObject *parent) : QObject(parent), m_now(QDateTime::currentDateTime()) {}

void TaskSearchState::attach(ProviderContainer &providers)
{
    // Read once and set before the first refresh, because the task subtitles are worked out
    // against it; later refreshes keep using this moment.
    m_now = providers.nowProvider();
    auto &tasks = providers.tasksProvider();
    auto &files = providers.allAttachmentsProvider();
    // Each lambda holds a reference to a notifier but runs only on that notifier's own signal, so
    // the reference is valid whenever it is used.
    connect(&tasks, &ProviderNotifier::changed, this, [this, &tasks] { setTasks(tasks.valueOr({})); });
    connect(&files, &ProviderNotifier::changed, this, [this, &files] { setAttachments(files.valueOr({})); });
    // Assigned directly instead of through setTasks(), so the first fill refreshes once, in
    // setAttachments(), with both lists in place.
    m_tasks = tasks.valueOr({});
    setAttachments(files.valueOr({}));
}

void TaskSearchState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void TaskSearchState::setTasks(const std::vector<Task> &tasks)
{
    m_tasks = tasks;
    refresh();
}

void TaskSearchState::setAttachments(const std::vector<Attachment> &attachments)
{
    m_attachments = attachments;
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
    // A blank query means there are no tasks to list, so the text invites creating one; otherwise
    // the query is quoted without its outer spaces.
    return queryBlank() ? QStringLiteral("还没有任务，去任务页新建一个吧")
                        : QStringLiteral("没有匹配「") + m_query.trimmed() + QStringLiteral("」的内容");
}

void TaskSearchState::refresh()
{
    m_taskRows.clear();
    for (const Task &task : filterTasksByKeyword(m_tasks, m_query)) {
        m_taskRows.append(QVariantMap{{QStringLiteral("id"), task.id()},
                                      {QStringLiteral("name"), task.name()},
                                      {QStringLiteral("subtitle"), searchTaskSubtitle(task, m_now)},
                                      {QStringLiteral("status"), nameOf(task.status())},
                                      {QStringLiteral("statusLabel"), statusPill(task.status())}});
    }
    m_fileRows.clear();
    // A blank query lists no files, while tasks still go through their filter above.
    if (!queryBlank()) {
        for (const Attachment &file : filterCabinetFiles(m_attachments, m_query)) {
            m_fileRows.append(QVariantMap{{QStringLiteral("id"), file.id()},
                                          {QStringLiteral("name"), file.name()},
                                          {QStringLiteral("subtitle"), searchFileSubtitle(file)},
                                          {QStringLiteral("isImage"), file.isImage()}});
        }
    }
    emit resultsChanged();
}
