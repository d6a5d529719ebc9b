#include "pages/tasks/detail/task_detail_base.h"

#include "design_system/app_toast.h"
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
    attached();
    follow();
}

void TaskDetailBase::setTaskId(qint64 id)
{
    if (id == m_taskId)
        return;
    leavingTask();
    m_taskId = id;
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
    disconnect(m_taskConnection);
    m_taskConnection = connect(&m_providers->taskByIdProvider(m_taskId), &ProviderNotifier::changed, this,
                               [this] { taskChanged(); });
    taskChanged();
}

const Task *TaskDetailBase::task() const
{
    if (!m_providers)
        return nullptr;
    const auto *row = m_providers->taskByIdProvider(m_taskId).latest();
    return row && row->has_value() ? &**row : nullptr;
}

bool TaskDetailBase::taskLoading() const
{
    return !m_providers || m_providers->taskByIdProvider(m_taskId).isLoading();
}

QString TaskDetailBase::taskError() const
{
    if (!m_providers)
        return QString();
    const std::exception_ptr error = m_providers->taskByIdProvider(m_taskId).error();
    return error ? failureText(error) : QString();
}

void TaskDetailBase::showToast(const QString &message, const QString &icon, const QString &actionLabel,
                               std::function<void()> onAction) const
{
    if (m_toast)
        m_toast->show(message, AppToast::Options{icon, actionLabel, std::move(onAction)});
}
