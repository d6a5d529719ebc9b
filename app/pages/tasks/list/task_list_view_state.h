#pragma once

#include "app_export.h"
#include "design_system/timeline_group_model.h"
#include "design_system/todo_list_model.h"

#include <QDateTime>

#include <optional>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// What the task tab lists and how it is filtered: the mode (timeline or to-do), the rows
// of each mode, the headers' counts, the three filters with the chips of the filter panel
// and of the active-chips bar, and the ids in list order. The choices themselves live in
// the container's notifiers, which store them; this class reads and sets them. A category
// or department filter whose name leaves its list is reset.
//
// Changes of the inputs are gathered: however many arrive in one turn of the event loop, the
// lists are looked at once, on the next turn, and `changed` is emitted once. Only the shown
// mode's model is filled, and only when its rows were computed anew.
class LEDRA_APP_EXPORT TaskListViewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // "timeline" or "todo".
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    // The lines of each mode; only the current mode's model holds any.
    Q_PROPERTY(TimelineGroupModel *timelineGroups READ timelineGroups CONSTANT)
    Q_PROPERTY(TodoListModel *todoItems READ todoItems CONSTANT)
    Q_PROPERTY(bool todoDoneCollapsed READ todoDoneCollapsed WRITE setTodoDoneCollapsed NOTIFY changed)
    // Tasks passing the category and department filters, whatever the status filter.
    Q_PROPERTY(int timelineCount READ timelineCount NOTIFY changed)
    Q_PROPERTY(int todoCount READ todoCount NOTIFY changed)
    // The current mode's list has no row.
    Q_PROPERTY(bool listEmpty READ listEmpty NOTIFY changed)
    Q_PROPERTY(QVariantList visibleIds READ visibleIds NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    Q_PROPERTY(int activeFilterCount READ activeFilterCount NOTIFY changed)
    // Chips as {label, count, selected}; the first of categories and departments is "all".
    Q_PROPERTY(QVariantList categoryChips READ categoryChips NOTIFY changed)
    Q_PROPERTY(QVariantList statusChips READ statusChips NOTIFY changed)
    Q_PROPERTY(QVariantList departmentChips READ departmentChips NOTIFY changed)
    // The active filters as {kind ("category", "status", "department"), label}.
    Q_PROPERTY(QVariantList activeChips READ activeChips NOTIFY changed)

public:
    explicit TaskListViewState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QString mode() const;
    TimelineGroupModel *timelineGroups() { return &m_timeline; }
    TodoListModel *todoItems() { return &m_todo; }
    bool todoDoneCollapsed() const;
    void setTodoDoneCollapsed(bool collapsed);
    int timelineCount() const;
    int todoCount() const;
    bool listEmpty() const;
    QVariantList visibleIds() const;
    QDateTime now() const { return m_now; }
    int activeFilterCount() const;
    QVariantList categoryChips() const;
    QVariantList statusChips() const;
    QVariantList departmentChips() const;
    QVariantList activeChips() const;

    Q_INVOKABLE void toggleMode();
    // A chip of the panel by its place in its group.
    Q_INVOKABLE void chooseCategory(int index);
    Q_INVOKABLE void chooseStatus(int index);
    Q_INVOKABLE void chooseDepartment(int index);
    // Resets one filter ("category", "status" or "department").
    Q_INVOKABLE void clearFilter(const QString &kind);
    Q_INVOKABLE void clearAllFilters();

signals:
    // Emitted after the inputs changed, at most once per turn of the event loop.
    void changed();

private:
    void scheduleReload();
    void reload();
    void reconcileFilters();
    // Tasks passing all three filters: the rows of either mode.
    int shownCount() const;

    ProviderContainer *m_providers = nullptr;
    QDateTime m_now;
    TimelineGroupModel m_timeline;
    TodoListModel m_todo;
    bool m_reloadPending = false;
    // The revisions of the rows each model was last given.
    std::optional<quint64> m_timelineRevision;
    std::optional<quint64> m_todoRevision;
};
