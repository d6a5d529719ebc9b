/*
 * Feeds the task list page from the providers: the rows of the timeline or the to-do list, the
 * filter chips and the counts. Signals from the providers are gathered into one queued reload,
 * which fills the model of the mode on screen and emits changed. Counts and chips are read
 * straight from the providers at each call. User choices are written to the filter and mode
 * providers, whose signals lead back to a reload. Until attach has run, getters give defaults and
 * actions do nothing.
 */
#include "pages/tasks/list/task_list_view_state.h"

#include "providers/page_providers.h"
#include "providers/provider_container.h"

namespace {

QVariantMap chip(const QString &label, int count, bool selected)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("count"), count}, {QStringLiteral("selected"), selected}};
}

// A name without an entry counts as 0, so its chip is still shown.
int countOf(const NamedCounts &counts, const QString &name)
{
    for (const auto &[entry, count] : counts.byName) {
        if (entry == name)
            return count;
    }
    return 0;
}

// The chips of a named filter: "all" first, then one per name in list order.
QVariantList namedChips(const QString &allLabel, const QStringList &names, const NamedCounts &counts,
                        const std::optional<QString> &current)
{
    // The "all" chip takes index 0 and is selected when no filter is set. The choose methods for
    // categories and departments rely on this position.
    QVariantList chips{chip(allLabel, counts.all, !current)};
    for (const QString &name : names)
        chips.append(chip(name, countOf(counts, name), current == name));
    return chips;
}

}  // namespace

TaskListViewState::TaskListViewState(QObject *parent)
    : QObject(parent), m_now(QDateTime::currentDateTime()), m_timeline(this), m_todo(this)
{
}

void TaskListViewState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

// Connects the inputs first and then reloads directly, so the rows are there on return instead of
// after a pass of the event loop.
void TaskListViewState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    m_now = providers.foundation().nowProvider();
    const std::vector<ProviderNotifier *> inputs{&providers.taskList().timelineGroupsProvider(),
                                                 &providers.taskList().todoItemsProvider(),
                                                 &providers.taskList().taskFilterCountsProvider(),
                                                 &providers.taskList().categoryFilterCountsProvider(),
                                                 &providers.taskList().departmentFilterCountsProvider(),
                                                 &providers.tasks().categoryOptionsProvider(),
                                                 &providers.tasks().departmentsProvider(),
                                                 providers.taskList().taskListModeProvider(),
                                                 providers.taskList().todoDoneCollapsedProvider(),
                                                 providers.taskList().taskFilterProvider(),
                                                 providers.taskList().categoryFilterProvider(),
                                                 providers.taskList().departmentFilterProvider()};
    // The unique connection keeps a second attach to the same providers from connecting an input
    // twice. It works only with a member function as the slot, not with a lambda.
    for (ProviderNotifier *input : inputs)
        connect(input, &ProviderNotifier::changed, this, &TaskListViewState::scheduleReload, Qt::UniqueConnection);
    // These lists can lose the name a filter is set to. Clearing that filter then signals through
    // the inputs above, so no reload is needed here.
    connect(&providers.tasks().allCategoriesProvider(), &ProviderNotifier::changed, this,
            &TaskListViewState::reconcileFilters);
    connect(&providers.tasks().departmentsProvider(), &ProviderNotifier::changed, this,
            &TaskListViewState::reconcileFilters);
    reload();
}

// Merges a burst of signals into one reload. If one filter change makes five inputs signal, the
// first queues the call and the other four return at the flag.
void TaskListViewState::scheduleReload()
{
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    QMetaObject::invokeMethod(this, &TaskListViewState::reload, Qt::QueuedConnection);
}

void TaskListViewState::reload()
{
    // Cleared before the work, so a change that arrives during the reload can queue another one.
    m_reloadPending = false;
    if (!m_providers)
        return;
    m_now = m_providers->foundation().nowProvider();
    // Only the mode on screen has rows; the other's view is not made at all. A model is
    // refilled only when its rows were computed anew (or it was emptied while hidden).
    const bool todo = mode() == QLatin1String("todo");
    // Set before any rows are handed over, so that new rows meet the current collapsed state.
    m_todo.setDoneCollapsed(todoDoneCollapsed());
    if (todo) {
        // A revision that is set means this model still holds rows. Resetting it along with
        // emptying the model makes the next switch back refill it, since an empty optional differs
        // from every revision.
        if (m_timelineRevision) {
            m_timeline.setGroups({});
            m_timelineRevision.reset();
        }
        ComputedProvider<QList<TaskLineItem>> &items = m_providers->taskList().todoItemsProvider();
        // At the same revision the rows are left alone, so a change that touches only chips or
        // counts does not refill the list.
        if (m_todoRevision != items.revision()) {
            m_todo.setItems(items.value());
            m_todoRevision = items.revision();
        }
    } else {
        if (m_todoRevision) {
            m_todo.setItems({});
            m_todoRevision.reset();
        }
        ComputedProvider<QList<TimelineGroupData>> &groups = m_providers->taskList().timelineGroupsProvider();
        if (m_timelineRevision != groups.revision()) {
            m_timeline.setGroups(groups.value());
            m_timelineRevision = groups.revision();
        }
    }
    // Emitted even when neither model was refilled, because the chips and counts may have changed
    // on their own.
    emit changed();
}

// Drops a category or department filter whose name has left its list, so that the page is not kept
// narrowed to a name that no longer exists.
void TaskListViewState::reconcileFilters()
{
    if (!m_providers)
        return;
    // A list that is loading or failed counts as empty.
    const QStringList categories = m_providers->tasks().allCategoriesProvider().valueOr({});
    const QStringList departments = m_providers->tasks().departmentsProvider().valueOr({});
    const std::optional<QString> category = m_providers->taskList().categoryFilterProvider()->value();
    // An empty list contains no name, so a filter that is set is cleared in that case too.
    if (category && !categories.contains(*category))
        m_providers->taskList().categoryFilterProvider()->clear();
    const std::optional<QString> department = m_providers->taskList().departmentFilterProvider()->value();
    if (department && !departments.contains(*department))
        m_providers->taskList().departmentFilterProvider()->clear();
}

// Before attach the mode is the timeline, so reload and the getters agree on one default.
QString TaskListViewState::mode() const
{
    return m_providers ? m_providers->taskList().taskListModeProvider()->modeName() : QStringLiteral("timeline");
}

bool TaskListViewState::todoDoneCollapsed() const
{
    return m_providers ? m_providers->taskList().todoDoneCollapsedProvider()->value() : true;
}

// Only the provider is written. The model gets the value in the reload that the provider's signal
// schedules.
void TaskListViewState::setTodoDoneCollapsed(bool collapsed)
{
    if (m_providers)
        m_providers->taskList().todoDoneCollapsedProvider()->set(collapsed);
}

// The count listed under the "all" status, whichever status is chosen. With 12 tasks under "all"
// and 3 under the chosen status, this gives 12 and shownCount gives 3.
int TaskListViewState::timelineCount() const
{
    if (!m_providers)
        return 0;
    for (const auto &[filter, count] : m_providers->taskList().taskFilterCountsProvider().value()) {
        if (filter == TaskFilter::all)
            return count;
    }
    return 0;
}

// Looks up the chosen status among the counts the provider already holds, so it needs no rows and
// works the same in both modes.
int TaskListViewState::shownCount() const
{
    if (!m_providers)
        return 0;
    const TaskFilter current = m_providers->taskList().taskFilterProvider()->value();
    for (const auto &[filter, count] : m_providers->taskList().taskFilterCountsProvider().value()) {
        if (filter == current)
            return count;
    }
    return 0;
}

int TaskListViewState::todoCount() const
{
    // The to-do list has a row for every task that passes the filters.
    return shownCount();
}

bool TaskListViewState::listEmpty() const
{
    // Both modes show the same tasks.
    return shownCount() == 0;
}

// The ids in list order, with the timeline flattened group by group. They come from the providers
// and not from the models, so they do not wait for a queued reload.
QVariantList TaskListViewState::visibleIds() const
{
    QVariantList ids;
    if (!m_providers)
        return ids;
    if (mode() == QLatin1String("todo")) {
        for (const TaskLineItem &item : m_providers->taskList().todoItemsProvider().value())
            ids.append(item.id());
        return ids;
    }
    for (const TimelineGroupData &group : m_providers->taskList().timelineGroupsProvider().value()) {
        for (const TaskLineItem &item : group.items)
            ids.append(item.id());
    }
    return ids;
}

// Ranges from 0 to 3, one for each kind of filter. A category together with a status other than
// "all" gives 2, matching the number of entries in activeChips.
int TaskListViewState::activeFilterCount() const
{
    if (!m_providers)
        return 0;
    return (m_providers->taskList().categoryFilterProvider()->value() ? 1 : 0)
           + (m_providers->taskList().taskFilterProvider()->value() != TaskFilter::all ? 1 : 0)
           + (m_providers->taskList().departmentFilterProvider()->value() ? 1 : 0);
}

QVariantList TaskListViewState::categoryChips() const
{
    if (!m_providers)
        return {};
    return namedChips(QStringLiteral("全部类目"), m_providers->tasks().categoryOptionsProvider().value(),
                      m_providers->taskList().categoryFilterCountsProvider().value(),
                      m_providers->taskList().categoryFilterProvider()->value());
}

QVariantList TaskListViewState::statusChips() const
{
    QVariantList chips;
    if (!m_providers)
        return chips;
    const TaskFilter current = m_providers->taskList().taskFilterProvider()->value();
    // chooseStatus looks its index up in EnumValues<TaskFilter>::all, so the chips must come in
    // that same order.
    for (const auto &[filter, count] : m_providers->taskList().taskFilterCountsProvider().value())
        chips.append(chip(labelOf(filter), count, filter == current));
    return chips;
}

QVariantList TaskListViewState::departmentChips() const
{
    if (!m_providers)
        return {};
    const QStringList departments = m_providers->tasks().departmentsProvider().valueOr({});
    // With no departments the whole row is left out, including the "all" chip.
    if (departments.isEmpty())
        return {};
    return namedChips(QStringLiteral("全部科室"), departments,
                      m_providers->taskList().departmentFilterCountsProvider().value(),
                      m_providers->taskList().departmentFilterProvider()->value());
}

QVariantList TaskListViewState::activeChips() const
{
    QVariantList chips;
    if (!m_providers)
        return chips;
    // The kind goes back to clearFilter when a chip is removed, so the texts here and there must
    // match.
    const auto active = [](const QString &kind, const QString &label) {
        return QVariantMap{{QStringLiteral("kind"), kind}, {QStringLiteral("label"), label}};
    };
    if (const auto &category = m_providers->taskList().categoryFilterProvider()->value())
        chips.append(active(QStringLiteral("category"), *category));
    if (const TaskFilter status = m_providers->taskList().taskFilterProvider()->value(); status != TaskFilter::all)
        chips.append(active(QStringLiteral("status"), labelOf(status)));
    if (const auto &department = m_providers->taskList().departmentFilterProvider()->value())
        chips.append(active(QStringLiteral("department"), *department));
    return chips;
}

void TaskListViewState::toggleMode()
{
    if (m_providers)
        m_providers->taskList().taskListModeProvider()->toggle();
}

void TaskListViewState::chooseCategory(int index)
{
    if (!m_providers)
        return;
    const QStringList names = m_providers->tasks().categoryOptionsProvider().value();
    // Index 0 is the "all" chip, so names are shifted by one: index 2 picks names.at(1). An index
    // outside the list clears the filter as well.
    if (index <= 0 || index > names.size())
        m_providers->taskList().categoryFilterProvider()->clear();
    else
        m_providers->taskList().categoryFilterProvider()->set(names.at(index - 1));
}

void TaskListViewState::chooseStatus(int index)
{
    // Here the index is not shifted, since statusChips puts no extra chip in front. An index out
    // of range is ignored and leaves the filter as it was.
    if (m_providers && index >= 0 && index < int(EnumValues<TaskFilter>::all.size()))
        m_providers->taskList().taskFilterProvider()->setValue(EnumValues<TaskFilter>::all[index]);
}

void TaskListViewState::chooseDepartment(int index)
{
    if (!m_providers)
        return;
    const QStringList names = m_providers->tasks().departmentsProvider().valueOr({});
    // The same shift as in chooseCategory. While the departments are not loaded the list is empty,
    // so any index clears the filter.
    if (index <= 0 || index > names.size())
        m_providers->taskList().departmentFilterProvider()->clear();
    else
        m_providers->taskList().departmentFilterProvider()->set(names.at(index - 1));
}

// The status filter always holds a value, so it goes back to TaskFilter::all where the other two
// become empty. An unknown kind changes nothing.
void TaskListViewState::clearFilter(const QString &kind)
{
    if (!m_providers)
        return;
    if (kind == QLatin1String("category"))
        m_providers->taskList().categoryFilterProvider()->clear();
    else if (kind == QLatin1String("status"))
        m_providers->taskList().taskFilterProvider()->setValue(TaskFilter::all);
    else if (kind == QLatin1String("department"))
        m_providers->taskList().departmentFilterProvider()->clear();
}

void TaskListViewState::clearAllFilters()
{
    // Each kind goes through clearFilter, so a new kind of filter has to be added both there and
    // to this list.
    for (const char *kind : {"category", "status", "department"})
        clearFilter(QString::fromLatin1(kind));
}
