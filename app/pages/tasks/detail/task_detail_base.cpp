#include "pages/tasks/detail/task_detail_base.h"

#include "design_system/app_toast.h"
#include "providers/listed_task.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

TaskDetailBase::TaskDetailBase(QObject *parent) : QObject(parent) {}

TaskDetailBase::~TaskDetailBase() = default;

void TaskDetailBase::componentComplete()
{
    if (m_providers)
        return;
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void TaskDetailBase::attach(ProviderContainer &providers)
{
    if (m_providers)
        return;
    m_providers = &providers;
    // Runs before follow(), so a subclass has made its own connections by the first taskChanged().
    attached();
    follow();
}

void TaskDetailBase::setTaskId(qint64 id)
{
    if (id == m_taskId)
        return;
    leavingTask();
    m_taskId = id;
    // Handlers of this signal still get the previous row from task(); the new one is in place once
    // follow() reaches taskChanged().
    emit taskIdChanged();
    if (m_providers)
        follow();
}

AppToast *TaskDetailBase::toast() const
{
    return m_toast;
}

void TaskDetailBase::setToast(AppToast *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    emit toastChanged();
}

void TaskDetailBase::follow()
{
    // Without this, a late change of the previous task's stream could still be reported as a
    // change of the new one.
    disconnect(m_taskConnection);
    m_task = m_providers->tasks().taskByIdProvider(m_taskId);
    m_listed = m_task->hasValue() || m_task->error() ? std::nullopt : listedTask(*m_providers, m_taskId);
    m_taskConnection = connect(m_task.get(), &ProviderNotifier::changed, this, [this] {
        if (m_listed && listedWasTheFirstValue(*m_task, m_listed))
            return;
        taskChanged();
    });
    if (m_attachments && m_attachmentsFor != m_taskId) {
        // A part that followed the old task's attachments follows the new task's.
        m_attachments.reset();
        followTaskAttachments();
    }
    taskChanged();
}

// Callable from const getters, hence the mutable members. Repeated calls for the same id return
// early and keep the one connection.
void TaskDetailBase::followTaskAttachments() const
{
    if (!m_providers || (m_attachments && m_attachmentsFor == m_taskId))
        return;
    disconnect(m_attachmentsConnection);
    m_attachmentsFor = m_taskId;
    m_attachments = m_providers->tasks().taskAttachmentsProvider(m_taskId);
    auto *self = const_cast<TaskDetailBase *>(this);
    m_attachmentsConnection =
        connect(m_attachments.get(), &ProviderNotifier::changed, self, [self] { self->attachmentsChanged(); });
}

const std::vector<Attachment> *TaskDetailBase::taskAttachments() const
{
    followTaskAttachments();
    return m_attachments ? m_attachments->latest() : nullptr;
}

const Task *TaskDetailBase::task() const
{
    if (!m_providers || !m_task)
        return nullptr;
    return streamedOrListed(*m_task, m_listed);
}

bool TaskDetailBase::taskLoading() const
{
    return !m_providers || !m_task || m_task->isLoading();
}

QString TaskDetailBase::taskError() const
{
    if (!m_providers || !m_task)
        return QString();
    const std::exception_ptr error = m_task->error();
    return error ? failureText(error) : QString();
}

// Without a toast, or once it has been destroyed, the message is dropped.
void TaskDetailBase::showToast(const QString &message, const QString &icon, const QString &actionLabel,
                               std::function<void()> onAction) const
{
    if (m_toast)
        m_toast->show(message, AppToast::Options{icon, actionLabel, std::move(onAction)});
}
