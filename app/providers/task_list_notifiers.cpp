#include "providers/task_list_notifiers.h"

#include "core/rules/work_categories.h"
#include "core/platform/preference_store.h"

const QString TaskListModeNotifier::prefKey = QStringLiteral("task_list_mode");
const QString CategoryFilterNotifier::prefKey = QStringLiteral("task_category_filter");
const QString TodoDoneCollapsedNotifier::prefKey = QStringLiteral("todo_done_collapsed");

namespace {

std::optional<QString> trimmedOrNone(const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    const QString trimmed = name->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

}  // namespace

TaskListModeNotifier::TaskListModeNotifier(PreferenceStore &prefs, QObject *parent)
    : ProviderNotifier(parent), m_prefs(prefs), m_mode(taskListModeFromName(prefs.getString(prefKey)))
{
}

void TaskListModeNotifier::set(TaskListMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_prefs.setString(prefKey, nameOf(mode));
    emit changed();
}

void TaskListModeNotifier::toggle()
{
    set(m_mode == TaskListMode::timeline ? TaskListMode::todo : TaskListMode::timeline);
}

void TaskFilterNotifier::setValue(TaskFilter filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    emit changed();
}

void TaskFilterNotifier::setFilterName(const QString &name)
{
    setValue(enumFromName<TaskFilter>(name).value_or(TaskFilter::all));
}

std::optional<QString> DepartmentFilterNotifier::set(const std::optional<QString> &name)
{
    const std::optional<QString> department = normalizeDepartment(name);
    if (department != m_department) {
        m_department = department;
        emit changed();
    }
    return m_department;
}

CategoryFilterNotifier::CategoryFilterNotifier(PreferenceStore &prefs, QObject *parent)
    : ProviderNotifier(parent), m_prefs(prefs), m_category(trimmedOrNone(prefs.getString(prefKey)))
{
}

void CategoryFilterNotifier::set(const std::optional<QString> &name)
{
    const std::optional<QString> category = trimmedOrNone(name);
    if (category == m_category)
        return;
    m_category = category;
    if (category)
        m_prefs.setString(prefKey, *category);
    else
        m_prefs.remove(prefKey);
    emit changed();
}

TodoDoneCollapsedNotifier::TodoDoneCollapsedNotifier(PreferenceStore &prefs, QObject *parent)
    : ProviderNotifier(parent), m_prefs(prefs), m_collapsed(prefs.getBool(prefKey).value_or(true))
{
}

void TodoDoneCollapsedNotifier::set(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    m_prefs.setBool(prefKey, collapsed);
    emit changed();
}
