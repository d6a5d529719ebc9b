/*
 * Keeps the date line and the two counts of the today bar current. Both a change of the tasks and
 * a move of "now" end in the private setTasks, which recounts against m_now and emits only when a
 * count or the date differs.
 */
#include "pages/tasks/list/home_today_bar_state.h"

#include "core/tasks/reminders.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

HomeTodayInfo homeTodayInfoOf(const std::vector<Task> &tasks, const QDateTime &now)
{
    return {todayTodoCount(tasks, now), overdueTaskCount(tasks, now)};
}

HomeTodayBarState::HomeTodayBarState(QObject *parent) : QObject(parent), m_now(QDateTime::currentDateTime()) {}

void HomeTodayBarState::attach(ProviderContainer &providers)
{
    m_now = providers.foundation().nowProvider();
    auto &tasks = providers.tasks().tasksProvider();
    connect(&tasks, &ProviderNotifier::changed, this, [this, &tasks] { setTasks(tasks.valueOrEmpty()); });
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this, [this, &providers, &tasks] {
        // Compare before m_now is overwritten, or the new day would go unnoticed. With counts of 3
        // and 1 on both days, only this flag makes the date line refresh.
        const bool newDay = providers.foundation().nowProvider().date() != m_now.date();
        m_now = providers.foundation().nowProvider();
        setTasks(tasks.valueOrEmpty(), newDay);
    });
    setTasks(tasks.valueOrEmpty(), true);
}

void HomeTodayBarState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void HomeTodayBarState::setTasks(const std::vector<Task> &tasks)
{
    setTasks(tasks, false);
}

void HomeTodayBarState::setTasks(const std::vector<Task> &tasks, bool dateMoved)
{
    const HomeTodayInfo info = homeTodayInfoOf(tasks, m_now);
    if (info == m_info && !dateMoved)
        return;
    m_info = info;
    emit changed();
}

QString HomeTodayBarState::dateText() const
{
    return todayBarDateText(m_now);
}
