#include "pages/shell/desktop/task_column/desktop_mid_column_state.h"

#include "core/tasks/desktop_task_menus.h"
#include "core/tasks/task_line_search.h"
#include "pages/shell/desktop/desktop_state.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/task_row_changes.h"

DesktopMidColumnState::DesktopMidColumnState(QObject *parent)
    : QObject(parent), m_model(this), m_runs(this), m_now(QDateTime::currentDateTime()), m_palette(AppPalette::light())
{
}

DesktopMidColumnState::~DesktopMidColumnState() = default;

void DesktopMidColumnState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void DesktopMidColumnState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    m_desktop = &DesktopState::of(providers);
    m_now = providers.foundation().nowProvider();
    m_runs.attach(providers.foundation().dbProvider(), *m_desktop, m_now);
    const std::vector<ProviderNotifier *> inputs{&providers.taskList().todoItemsProvider(),
                                                 &providers.taskList().timelineGroupsProvider(),
                                                 providers.taskList().taskListModeProvider(),
                                                 &providers.tasks().tasksProvider(),
                                                 providers.taskList().taskFilterProvider(),
                                                 providers.taskList().categoryFilterProvider(),
                                                 &m_desktop->search,
                                                 &providers.foundation().nowNotifier()};
    for (ProviderNotifier *input : inputs)
        connect(input, &ProviderNotifier::changed, this, &DesktopMidColumnState::scheduleReload);
    m_taskChanges = &TaskRowChanges::of(providers.tasks().tasksProvider());
    m_shownInputs = std::make_unique<ProviderRevisions>(std::vector<ProviderNotifier *>{
        providers.taskList().taskListModeProvider(), providers.taskList().taskFilterProvider(),
        providers.taskList().departmentFilterProvider(), providers.taskList().categoryFilterProvider(),
        &providers.tasks().taskAttachmentIdsProvider(), &providers.account().guestDemoTaskIdsProvider(),
        &m_desktop->search, &providers.foundation().nowNotifier()});
    connect(&m_desktop->selection, &ProviderNotifier::changed, this, &DesktopMidColumnState::syncSelection);
    connect(&m_desktop->selectedTask, &ProviderNotifier::changed, this, &DesktopMidColumnState::syncSelection);
    reload();
    syncSelection();
}

void DesktopMidColumnState::scheduleReload()
{
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    QMetaObject::invokeMethod(this, &DesktopMidColumnState::reload, Qt::QueuedConnection);
}

void DesktopMidColumnState::reload()
{
    m_reloadPending = false;
    if (!m_providers)
        return;
    m_now = m_providers->foundation().nowProvider();
    m_runs.setNow(m_now);
    const QString search = m_desktop->search.value();
    // Only tasks changed since the rows shown were read: the search compares and the model
    // updates those rows.
    const std::optional<QSet<qint64>> changedIds =
        m_shownInputs->unchanged() ? m_taskChanges->since(m_shownTasks) : std::nullopt;
    if (todoMode())
        m_model.showTodo(m_search.searchTodo(m_providers->taskList().todoItemsProvider().value(), search, changedIds),
                         changedIds);
    else
        m_model.showTimeline(
            m_search.searchTimeline(m_providers->taskList().timelineGroupsProvider().value(), search, changedIds),
            changedIds);
    m_shownInputs->note();
    m_shownTasks = m_taskChanges->mark();
    emit changed();
}

void DesktopMidColumnState::syncSelection()
{
    if (!m_desktop)
        return;
    m_model.setSelection(m_desktop->selection.value().ids);
    m_model.setCurrent(m_desktop->selectedTask.value().value_or(0));
    emit selectionChanged();
}

bool DesktopMidColumnState::todoMode() const
{
    return m_providers && m_providers->taskList().taskListModeProvider()->value() == TaskListMode::todo;
}

QString DesktopMidColumnState::emptyKind() const
{
    if (m_desktop && !m_desktop->search.value().isEmpty())
        return QStringLiteral("search");
    if (!m_providers || m_providers->tasks().tasksProvider().isLoading())
        return QStringLiteral("loading");
    return QStringLiteral("filter");
}

QString DesktopMidColumnState::emptyText() const
{
    const QString kind = emptyKind();
    if (kind == QLatin1String("search"))
        return QStringLiteral("没有匹配「") + m_desktop->search.value() + QStringLiteral("」的任务");
    if (kind == QLatin1String("filter"))
        return QStringLiteral("没有符合筛选的任务");
    return QString();
}

QString DesktopMidColumnState::footerHint() const
{
    // The search shortcut by the key this platform's keyboard names: Command on macOS, Control
    // elsewhere (the shell takes Ctrl+K and Meta+K alike).
#ifdef Q_OS_MACOS
    const QString search = QStringLiteral("⌘K 搜索");
#else
    const QString search = QStringLiteral("Ctrl+K 搜索");
#endif
    return (todoMode() ? QStringLiteral("最新登记在前 · 点行首圈快速办结/撤销 · ")
                       : QStringLiteral("点击任务行在右侧查看详情 · 右键行弹快捷圆盘 · "))
           + search;
}

QString DesktopMidColumnState::categoryChip() const
{
    return m_providers ? m_providers->taskList().categoryFilterProvider()->categoryText() : QString();
}

QString DesktopMidColumnState::statusChip() const
{
    if (!m_providers)
        return QString();
    const TaskFilter filter = m_providers->taskList().taskFilterProvider()->value();
    return filter == TaskFilter::all ? QString() : labelOf(filter);
}

int DesktopMidColumnState::selectedCount() const
{
    return m_desktop ? int(m_desktop->selection.value().ids.size()) : 0;
}

void DesktopMidColumnState::setToast(AppToast *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    m_runs.setToast(toast);
    emit toastChanged();
}

void DesktopMidColumnState::setPalette(const AppPalette &palette)
{
    m_palette = palette;
    emit paletteChanged();
}

void DesktopMidColumnState::tapRow(double id, bool mouseLike, bool ctrl, bool shift)
{
    if (!m_desktop)
        return;
    const qint64 taskId = qint64(id);
    if (mouseLike && m_desktop->selection.rowTap(taskId, ctrl, shift, m_model.visibleOrder()))
        return;
    m_desktop->selectedTask.set(taskId);
}

void DesktopMidColumnState::blankTap(bool mouseLike)
{
    if (mouseLike)
        clearSelection();
}

RadialMenuSession *DesktopMidColumnState::openMenu(double id, qreal x, qreal y, qreal windowWidth, qreal windowHeight)
{
    if (!m_desktop)
        return nullptr;
    const qint64 taskId = qint64(id);
    QList<RowMenuEntry> entries;
    QList<qint64> all{taskId};
    QList<qint64> open{taskId};
    QList<qint64> done;
    QString title = QStringLiteral("取消");
    if (m_desktop->selection.value().active()) {
        const DesktopBatchMenu menu = desktopBatchMenu(m_desktop->selection.value().ids, m_model.statuses());
        entries = menu.entries;
        all = menu.all;
        open = menu.open;
        done = menu.done;
        title = menu.title;
    } else {
        entries = desktopTaskMenuEntries(m_model.statusOf(taskId, TaskStatus::progress));
    }
    QList<RadialActionItem> items;
    for (const RowMenuEntry &entry : entries) {
        QPointer<DesktopMidColumnState> self(this);
        items.append({entry.id, entry.label, entry.icon, m_palette.toneColor(entry.tone),
                      [self, entryId = entry.id, taskId, open, done, all] {
                          if (self)
                              self->runEntry(entryId, taskId, open, done, all);
                      }});
    }
    const QPointF center = RadialGeometry::clampCenter({x, y}, {windowWidth, windowHeight}, 0);
    return new RadialMenuSession(center, title, items, true, this);
}

void DesktopMidColumnState::runEntry(const QString &entryId, qint64 id, const QList<qint64> &openIds,
                                     const QList<qint64> &doneIds, const QList<qint64> &allIds)
{
    if (entryId == QLatin1String("done"))
        m_runs.runComplete(openIds);
    else if (entryId == QLatin1String("undo_done"))
        m_runs.runResume(doneIds);
    else if (entryId == QLatin1String("postpone"))
        m_runs.runPostpone(id, m_model.deadlineOf(id));
    else if (entryId == QLatin1String("share"))
        m_runs.runShare({id});
    else if (entryId == QLatin1String("delete"))
        m_runs.runDelete(allIds);
}

void DesktopMidColumnState::selectAll()
{
    if (m_desktop)
        m_desktop->selection.selectAll(m_model.visibleOrder());
}

void DesktopMidColumnState::clearSelection()
{
    if (m_desktop)
        m_desktop->selection.clear();
}

void DesktopMidColumnState::completeSelection()
{
    if (m_desktop)
        m_runs.runComplete(m_desktop->selection.value().ids);
}

void DesktopMidColumnState::deleteSelection()
{
    if (m_desktop)
        m_runs.runDelete(m_desktop->selection.value().ids);
}

void DesktopMidColumnState::shareSelection()
{
    if (m_desktop)
        m_runs.runShare(m_desktop->selection.value().ids);
}

void DesktopMidColumnState::toggleDone(double id)
{
    const qint64 taskId = qint64(id);
    m_runs.toggleDone(taskId, m_model.statusOf(taskId, TaskStatus::progress));
}

void DesktopMidColumnState::toggleDoneFold()
{
    m_model.toggleDoneFold();
    emit changed();
}

void DesktopMidColumnState::toggleMode()
{
    if (m_providers)
        m_providers->taskList().taskListModeProvider()->toggle();
}

void DesktopMidColumnState::clearCategoryFilter()
{
    if (m_providers)
        m_providers->taskList().categoryFilterProvider()->clear();
}

void DesktopMidColumnState::clearStatusFilter()
{
    if (m_providers)
        m_providers->taskList().taskFilterProvider()->setValue(TaskFilter::all);
}

void DesktopMidColumnState::filterPanelOpened()
{
    if (m_desktop)
        m_desktop->filterPanelOpen = true;
}

void DesktopMidColumnState::filterPanelClosed()
{
    if (m_desktop)
        m_desktop->filterPanelOpen = false;
}
