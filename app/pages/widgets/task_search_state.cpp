#include "pages/widgets/task_search_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/logic/task_search.h"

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

void TaskSearchState::attach(AppDatabase &db, const QDateTime &now)
{
    m_now = now;
    m_taskWatch = db.taskDao().watchAll().listen(this, [this](const std::vector<Task> &tasks) { setTasks(tasks); });
    m_fileWatch = db.taskDao().watchAllAttachments().listen(
        this, [this](const std::vector<Attachment> &files) { setAttachments(files); });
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
