/*
 * Turns row taps, menu choices and selection-bar presses into selection changes, asynchronous
 * writes and requests to the view. The page keeps a copy of the timeline's groups, refreshed by a
 * notifier; the menu sorts its targets by the statuses found there, and a chosen entry starts the
 * matching run. Completing, reopening and deleting end the same way: once the result is in, select
 * mode is left and a toast reports the count. attach() has to come first, since the writes need
 * its database and return early without it.
 */
#include "pages/tasks/list/tasks_page_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/tasks/quick_postpone.h"
#include "core/tasks/task_selection.h"
#include "core/utils/date_utils.h"
#include "core/utils/id_variants.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QCoreApplication>

// The system time serves until attach() takes over the container's "now", so listedTime() has a
// valid fallback from the start.
TasksPageState::TasksPageState(QObject *parent) : QObject(parent), m_now(QDateTime::currentDateTime()) {}

TasksPageState::~TasksPageState()
{
    // Leaving the page closes a held menu.
    if (m_pressMenu)
        m_pressMenu->cancel();
}

// Meant to be called once per page: every call adds another pair of connections.
void TasksPageState::attach(ProviderContainer &providers)
{
    m_db = &providers.foundation().dbProvider();
    m_now = providers.foundation().nowProvider();
    m_navigator = providers.shell().navigator();
    auto &groups = providers.taskList().timelineGroupsProvider();
    // The lambda's `groups` refers to the notifier itself, not to a local of attach(), so it stays
    // usable after the return. The notifier is also the sender, so the lambda cannot run once it
    // has gone.
    connect(&groups, &ProviderNotifier::changed, this, [this, &groups] { setListedRows(groups.value()); });
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this,
            [this, &providers] { m_now = providers.foundation().nowProvider(); });
    // The signal reports later changes only, so the rows already present are taken here.
    setListedRows(groups.value());
}

// Without an installed container the page stays unattached: selection still works, while the runs
// return at once.
void TasksPageState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void TasksPageState::setListedRows(const QList<TimelineGroupData> &groups)
{
    m_listed = groups;
}

// The result points into m_listed and is valid only until the next setListedRows(); read it at
// once and don't store it or carry it into a continuation.
const TaskLineItem *TasksPageState::listedRow(qint64 id) const
{
    for (const TimelineGroupData &group : m_listed) {
        for (const TaskLineItem &item : group.items) {
            if (item.id() == id)
                return &item;
        }
    }
    return nullptr;
}

QDateTime TasksPageState::listedTime(qint64 id) const
{
    // The row's time is the deadline of a task that is not done.
    const TaskLineItem *row = listedRow(id);
    return row ? row->time() : m_now;
}

// Ids without a listed row are simply absent from the result, so a caller must not expect an entry
// for each id.
QHash<qint64, TaskStatus> TasksPageState::listedStatuses(const QList<qint64> &ids) const
{
    // The set lets one pass over the rows answer for all ids, and duplicates in `ids` do no harm.
    const QSet<qint64> wanted(ids.cbegin(), ids.cend());
    QHash<qint64, TaskStatus> statuses;
    for (const TimelineGroupData &group : m_listed) {
        for (const TaskLineItem &item : group.items) {
            if (wanted.contains(item.id()))
                statuses.insert(item.id(), item.status());
        }
    }
    return statuses;
}

TaskDao *TasksPageState::dao() const
{
    return m_db ? &m_db->taskDao() : nullptr;
}

QVariantList TasksPageState::selectedIdsForView() const
{
    return idsToVariants(m_selected);
}

QVariantList TasksPageState::visibleIdsForView() const
{
    return idsToVariants(m_visible);
}

void TasksPageState::setVisibleIds(const QVariantList &ids)
{
    const QList<qint64> visible = idsFromVariants(ids);
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit visibleIdsChanged();
}

void TasksPageState::setToast(AppToast *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    emit toastChanged();
}

// Entry colours are looked up when openMenu() builds the items, so a new palette counts from the
// next menu on.
void TasksPageState::setPalette(const AppPalette &palette)
{
    m_palette = palette;
    emit paletteChanged();
}

// The one place where the ids and the mode change, so both move together under a single signal.
// The anchor is not touched; callers set or reset it themselves.
void TasksPageState::setSelection(const QList<qint64> &ids, bool selectMode)
{
    if (ids == m_selected && selectMode == m_selectMode)
        return;
    m_selected = ids;
    m_selectMode = selectMode;
    emit selectionChanged();
}

void TasksPageState::tapRow(qint64 id, bool mouseLike, bool ctrl, bool shift)
{
    if (m_pressMenu)
        return;
    if (mouseLike) {
        // m_visible supplies the list order for a Shift range, so it has to match what the view
        // shows. A click that is not handled falls through to the touch rules below.
        const TaskRowTapResult result =
            taskRowTapForSelection(TaskSelectionState{m_selected, m_anchor}, id, ctrl, shift, m_visible);
        if (result.handled) {
            m_anchor = result.state.anchor;
            // Here the mode follows the resulting state, unlike the touch path below, which keeps
            // it on.
            setSelection(result.state.ids, result.state.active());
            return;
        }
    }
    if (!m_selectMode) {
        openTask(id);
        return;
    }
    // With 3 and 5 selected, a tap on 5 leaves 3, and a tap on 7 gives 3, 5, 7. New ids go to the
    // end, so the order is that of the taps, not of the list.
    QList<qint64> selection = m_selected;
    if (!selection.removeOne(id))
        selection.append(id);
    m_anchor = id;
    // Select mode stays on, also with nothing selected.
    setSelection(selection, true);
}

void TasksPageState::blankTap(bool mouseLike)
{
    if (mouseLike && m_selectMode)
        exitSelectMode();
}

void TasksPageState::openTask(qint64 id)
{
    if (m_navigator)
        m_navigator->push(QStringLiteral("/task-detail"), id);
}

void TasksPageState::enterSelectMode(qint64 id)
{
    setSelection({id}, true);
}

// Selects the rows without switching select mode on or off. The anchor is dropped because no
// single row started this selection.
void TasksPageState::selectAllVisible()
{
    m_anchor.reset();
    setSelection(m_visible, m_selectMode);
}

void TasksPageState::exitSelectMode()
{
    m_anchor.reset();
    setSelection({}, false);
}

bool TasksPageState::leaveSelectMode()
{
    if (!m_selectMode)
        return false;
    exitSelectMode();
    return true;
}

RowMenu TasksPageState::menuFor(qint64 id) const
{
    // The pressed row may lie outside the selection, so its status is asked for too. With 4 and 9
    // selected and 9 pressed, the list is 4, 9, 9, which listedStatuses() reduces to two ids.
    QList<qint64> asked = m_selected;
    asked.append(id);
    return buildRowMenu(id, m_selectMode, m_selected, listedStatuses(asked));
}

RadialMenuSession *TasksPageState::openMenu(qint64 id, qreal x, qreal y, qreal windowWidth, qreal windowHeight,
                                            qreal topInset, bool interactive)
{
    if (m_pressMenu)
        return nullptr;
    // Built before the selection changes and copied into each entry's callback, so a choice acts
    // on the targets as they were at opening, even if rows or selection change meanwhile.
    const RowMenu menu = menuFor(id);
    if (m_selectMode)
        setSelection(menu.targets, true);
    QList<RadialActionItem> items;
    for (const RowMenuEntry &entry : menu.entries) {
        // A callback may be invoked when the page no longer exists; the guarded pointer then turns
        // it into a no-op.
        QPointer<TasksPageState> page(this);
        items.append(
            {entry.id, entry.label, entry.icon, m_palette.toneColor(entry.tone), [page, entryId = entry.id, id, menu] {
                 if (page)
                     page->runEntry(entryId, id, menu);
             }});
    }
    const QPointF center = RadialGeometry::clampCenter({x, y}, {windowWidth, windowHeight}, topInset);
    auto *session = new RadialMenuSession(center, menu.title, items, interactive, this);
    // Only a held menu is remembered; an interactive one therefore does not block taps or further
    // menus.
    if (!interactive) {
        m_pressMenu = session;
        // Dropped as soon as it starts to close: a new menu may open from then on.
        connect(session, &RadialMenuSession::changed, this, [this, session] {
            // The comparison keeps a late signal from an old session from clearing a newer menu.
            // The pointer is cleared before the signal, so listeners read null.
            if (session->closing() && m_pressMenu == session) {
                m_pressMenu = nullptr;
                emit pressMenuChanged();
            }
        });
        emit pressMenuChanged();
    }
    return session;
}

// Moves, like releases and cancels, are ignored when no held menu is left, for instance once it
// has begun to close.
void TasksPageState::pressMoved(qreal x, qreal y)
{
    if (m_pressMenu)
        m_pressMenu->handleMove({x, y});
}

void TasksPageState::pressReleased()
{
    if (!m_pressMenu)
        return;
    if (m_pressMenu->active())
        m_pressMenu->handleUp();
    else
        m_pressMenu->startDwell();
}

void TasksPageState::pressCancelled()
{
    if (m_pressMenu)
        m_pressMenu->cancel();
}

// "done" and "undo_done" each take their own part of the targets and "delete" takes all of them,
// while postpone, select and share concern the pressed row alone. An unknown id does nothing.
void TasksPageState::runEntry(const QString &entryId, qint64 pressedId, const RowMenu &menu)
{
    if (entryId == QLatin1String("done"))
        runComplete(menu.openTargets);
    else if (entryId == QLatin1String("undo_done"))
        runResume(menu.doneTargets);
    else if (entryId == QLatin1String("postpone"))
        emit postponeRequested(pressedId, listedTime(pressedId), m_now);
    else if (entryId == QLatin1String("select"))
        enterSelectMode(pressedId);
    else if (entryId == QLatin1String("share"))
        emit shareRequested(pressedId);
    else if (entryId == QLatin1String("delete"))
        runDelete(menu.targets);
}

// Without a toast object both the message and its action are dropped; the write it reports is not
// affected.
void TasksPageState::showToast(const QString &message, const QString &icon, const QString &actionLabel,
                               std::function<void()> onAction)
{
    if (m_toast)
        m_toast->show(message, AppToast::Options{icon, actionLabel, std::move(onAction)});
}

void TasksPageState::runComplete(const QList<qint64> &ids)
{
    TaskDao *taskDao = dao();
    if (ids.isEmpty() || !taskDao)
        return;
    // The completion time is read from the database's clock at this moment, not from m_now, which
    // changes only when the notifier fires.
    TaskBatchOps::completeAll(*taskDao, ids, m_db->clock().now())
        .then(this, [this, taskDao](const TaskBatchOps::Completion &completion) {
            exitSelectMode();
            // The undo keeps its own ids and data-access object, and works after the page has gone.
            QPointer<TasksPageState> page(this);
            showToast(countedToast(QStringLiteral("已办结"), completion.count), QStringLiteral("check_circle"),
                      QStringLiteral("撤销"), [page, taskDao, completion] {
                          // The application object is the context here because the page may be
                          // gone by now; with the page as context the follow-up would depend on
                          // its lifetime. `taskDao` is a plain pointer, so the database must
                          // outlive the toast's action.
                          TaskBatchOps::undoCompletion(*taskDao, completion)
                              .then(QCoreApplication::instance(), [page](int reopened) {
                                  if (page)
                                      page->showToast(countedToast(QStringLiteral("已撤销办结"), reopened),
                                                      QStringLiteral("replay"));
                              });
                      });
        });
}

void TasksPageState::runResume(const QList<qint64> &ids)
{
    TaskDao *taskDao = dao();
    if (ids.isEmpty() || !taskDao)
        return;
    TaskBatchOps::resumeAll(*taskDao, ids).then(this, [this](int reopened) {
        exitSelectMode();
        showToast(countedToast(QStringLiteral("已撤销办结"), reopened), QStringLiteral("replay"));
    });
}

// Nothing is written and the selection stays, so declining leaves everything as it was. The ids
// travel to the view and back, which ties the deletion to the set that was asked about.
void TasksPageState::runDelete(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    emit deleteConfirmationRequested(idsToVariants(ids), static_cast<int>(ids.size()));
}

void TasksPageState::deleteConfirmed(const QVariantList &values)
{
    TaskDao *taskDao = dao();
    const QList<qint64> ids = idsFromVariants(values);
    if (ids.isEmpty() || !taskDao)
        return;
    TaskBatchOps::deleteAll(*taskDao, ids).then(this, [this, taskDao, ids](int deleted) {
        exitSelectMode();
        QPointer<TasksPageState> page(this);
        showToast(countedToast(QStringLiteral("已移入回收站"), deleted), QStringLiteral("delete"),
                  QStringLiteral("恢复"), [page, taskDao, ids] {
                      TaskBatchOps::restoreAll(*taskDao, ids).then(QCoreApplication::instance(), [page](int restored) {
                          if (page)
                              page->showToast(countedToast(QStringLiteral("已恢复"), restored),
                                              QStringLiteral("restore"));
                      });
                  });
    });
}

// An invalid deadline is ignored, and no toast appears if nothing was written. Unlike the batch
// runs, this leaves select mode as it is.
void TasksPageState::postponeTo(qint64 id, const QDateTime &deadline)
{
    TaskDao *taskDao = dao();
    if (!taskDao || !deadline.isValid())
        return;
    taskDao->postponeTask(id, deadline).then(this, [this, deadline](bool written) {
        if (written)
            showToast(QStringLiteral("已延期至 ") + fmtPickerCN(deadline, !isEndOfDay(deadline), m_now),
                      QStringLiteral("event_repeat"));
    });
}

// Only a row listed as done is reopened; a task that is not listed goes to runComplete().
void TasksPageState::toggleDone(qint64 id)
{
    const TaskLineItem *row = listedRow(id);
    if (row && row->status() == TaskStatus::done)
        runResume({id});
    else
        runComplete({id});
}

void TasksPageState::completeSelection()
{
    if (m_selected.isEmpty()) {
        showToast(QStringLiteral("先勾选任务"), QStringLiteral("info_outline"));
        return;
    }
    // The runs take their ids by reference and later clear m_selected through exitSelectMode(),
    // hence the copy.
    runComplete(QList<qint64>(m_selected));
}

void TasksPageState::shareSelection()
{
    const QList<qint64> ids = m_selected;
    if (ids.isEmpty())
        return;
    if (ids.size() == 1) {
        emit shareRequested(ids.first());
        return;
    }
    showToast(QStringLiteral("将依次打开 %1 张事件卡").arg(ids.size()), QStringLiteral("share"));
    // Replaces whatever an earlier share left in the queue.
    m_eventShareQueue = ids;
    shareNextEventCard();
}

void TasksPageState::eventShareClosed()
{
    shareNextEventCard();
}

// The id leaves the queue before the lookup, so a missing task cannot be tried twice and the chain
// ends when the queue is empty. With 4, 7, 9 queued and 7 gone, 4 is requested, and the next close
// skips to 9.
void TasksPageState::shareNextEventCard()
{
    TaskDao *taskDao = dao();
    if (m_eventShareQueue.isEmpty() || !taskDao)
        return;
    const qint64 id = m_eventShareQueue.takeFirst();
    taskDao->getById(id).then(this, [this, id](const std::optional<Task> &task) {
        if (task)
            emit eventShareRequested(id);
        else
            shareNextEventCard();
    });
}

void TasksPageState::deleteSelection()
{
    if (m_selected.isEmpty()) {
        showToast(QStringLiteral("先勾选任务"), QStringLiteral("info_outline"));
        return;
    }
    runDelete(QList<qint64>(m_selected));
}

void TasksPageState::refresh()
{
    // Without a database the signal is still emitted, at once, so a view waiting for it is
    // released.
    if (!m_db) {
        emit refreshed();
        return;
    }
    m_db->scanOverdue().then(this, [this] { emit refreshed(); });
}
