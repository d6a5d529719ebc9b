/*
 * Keeps the to-do and overdue counts of the home bar, recounting on each task list the database
 * watch delivers. Counts and date text share the one moment given to attach().
 */
#include "pages/widgets/home_today_bar_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/logic/reminders.h"

HomeTodayInfo homeTodayInfoOf(const std::vector<Task> &tasks, const QDateTime &now)
{
    return {todayTodoCount(tasks, now), overdueTaskCount(tasks, now)};
}

HomeTodayBarState::HomeTodayBarState(QObject *parent) : QObject(parent), m_now(QDateTime::currentDateTime()) {}

void HomeTodayBarState::attach(AppDatabase &db, const QDateTime &now)
{
    // Set before listening, so the first list is counted against the new time.
    m_now = now;
    m_tasks = db.taskDao().watchAll().listen(this, [this](const std::vector<Task> &tasks) { setTasks(tasks); });
    emit changed();
}

void HomeTodayBarState::setTasks(const std::vector<Task> &tasks)
{
    m_info = homeTodayInfoOf(tasks, m_now);
    emit changed();
}

QString HomeTodayBarState::dateText() const
{
    return todayBarDateText(m_now);
}
