#include "pages/shell/desktop_mid_column_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/tasks/desktop_task_menus.h"
#include "core/tasks/task_batch_ops.h"
#include "core/tasks/task_line_search.h"
#include "core/utils/date_utils.h"
#include "pages/shell/desktop_state.h"
#include "pages/shell/page_providers.h"
#include "providers/provider_container.h"

#include <QCoreApplication>

namespace {

QVariantList toVariants(const QList<qint64> &ids)
{
    QVariantList list;
    for (qint64 id : ids)
        list.append(id);
    return list;
}

QList<qint64> toIds(const QVariantList &values)
{
    QList<qint64> ids;
    for (const QVariant &value : values)
        ids.append(value.toLongLong());
    return ids;
}

QColor toneColor(const AppPalette &palette, const QString &tone)
{
    if (tone == QLatin1String("green"))
        return palette.success;
    if (tone == QLatin1String("orange"))
        return palette.warning;
    if (tone == QLatin1String("red"))
        return palette.danger;
    return palette.primary;
}

}  // namespace

DesktopMidColumnState::DesktopMidColumnState(QObject *parent)
    : QObject(parent), m_model(this), m_now(QDateTime::currentDateTime()), m_palette(AppPalette::light())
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
    m_db = &providers.dbProvider();
    m_now = providers.nowProvider();
    const std::vector<ProviderNotifier *> inputs{
        &providers.todoItemsProvider(),     &providers.timelineGroupsProvider(), providers.taskListModeProvider(),
        &providers.tasksProvider(),         providers.taskFilterProvider(),     providers.categoryFilterProvider(),
        &m_desktop->search};
    for (ProviderNotifier *input : inputs)
        connect(input, &ProviderNotifier::changed, this, &DesktopMidColumnState::scheduleReload);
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
    const QString search = m_desktop->search.value();
    if (todoMode())
        m_model.showTodo(searchTodoItems(m_providers->todoItemsProvider().value(), search));
    else
        m_model.showTimeline(searchTimelineGroups(m_providers->timelineGroupsProvider().value(), search));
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
    return m_providers && m_providers->taskListModeProvider()->value() == TaskListMode::todo;
}

QString DesktopMidColumnState::emptyKind() const
{
    if (m_desktop && !m_desktop->search.value().isEmpty())
        return QStringLiteral("search");
    if (!m_providers || m_providers->tasksProvider().isLoading())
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
    return todoMode() ? QStringLiteral("最新登记在前 · 点行首圈快速办结/撤销 · ⌘K 搜索")
                      : QStringLiteral("点击任务行在右侧查看详情 · 右键行弹快捷圆盘 · ⌘K 搜索");
}

QString DesktopMidColumnState::categoryChip() const
{
    return m_providers ? m_providers->categoryFilterProvider()->categoryText() : QString();
}

QString DesktopMidColumnState::statusChip() const
{
    if (!m_providers)
        return QString();
    const TaskFilter filter = m_providers->taskFilterProvider()->value();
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
    emit toastChanged();
}

void DesktopMidColumnState::setPalette(const AppPalette &palette)
{
    m_palette = palette;
    emit paletteChanged();
}

TaskDao *DesktopMidColumnState::dao() const
{
    return m_db ? &m_db->taskDao() : nullptr;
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

RadialMenuSession *DesktopMidColumnState::openMenu(double id, qreal x, qreal y, qreal windowWidth,
                                                   qreal windowHeight)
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
        entries = desktopTaskMenuEntries(m_model.statuses().value(taskId, TaskStatus::progress));
    }
    QList<RadialActionItem> items;
    for (const RowMenuEntry &entry : entries) {
        QPointer<DesktopMidColumnState> self(this);
        items.append({entry.id, entry.label, entry.icon, toneColor(m_palette, entry.tone),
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
        runComplete(openIds);
    else if (entryId == QLatin1String("undo_done"))
        runResume(doneIds);
    else if (entryId == QLatin1String("postpone"))
        emit postponeRequested(double(id), m_model.deadlineOf(id).isValid() ? m_model.deadlineOf(id) : m_now, m_now);
    else if (entryId == QLatin1String("share"))
        runShare({id});
    else if (entryId == QLatin1String("delete"))
        runDelete(allIds);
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
        runComplete(m_desktop->selection.value().ids);
}

void DesktopMidColumnState::deleteSelection()
{
    if (m_desktop)
        runDelete(m_desktop->selection.value().ids);
}

void DesktopMidColumnState::shareSelection()
{
    if (m_desktop)
        runShare(m_desktop->selection.value().ids);
}

void DesktopMidColumnState::toggleDone(double id)
{
    const qint64 taskId = qint64(id);
    if (m_model.statuses().value(taskId, TaskStatus::progress) == TaskStatus::done) {
        TaskDao *taskDao = dao();
        if (!taskDao)
            return;
        // The selection is not touched here.
        TaskBatchOps::resumeAll(*taskDao, {taskId}).then(this, [this](int) {
            showToast(QStringLiteral("已撤销办结"), QStringLiteral("replay"));
        });
        return;
    }
    TaskDao *taskDao = dao();
    if (!taskDao)
        return;
    TaskBatchOps::completeAll(*taskDao, {taskId}, m_db->clock().now())
        .then(this, [this, taskDao](const TaskBatchOps::Completion &completion) {
            QPointer<DesktopMidColumnState> self(this);
            showToast(countedToast(QStringLiteral("已办结"), completion.count), QStringLiteral("check_circle"),
                      QStringLiteral("撤销"), [self, taskDao, completion] {
                          TaskBatchOps::undoCompletion(*taskDao, completion)
                              .then(QCoreApplication::instance(), [self](int) {
                                  if (self)
                                      self->showToast(QStringLiteral("已撤销办结"), QStringLiteral("replay"));
                              });
                      });
        });
}

void DesktopMidColumnState::toggleDoneFold()
{
    m_model.toggleDoneFold();
    emit changed();
}

void DesktopMidColumnState::toggleMode()
{
    if (m_providers)
        m_providers->taskListModeProvider()->toggle();
}

void DesktopMidColumnState::clearCategoryFilter()
{
    if (m_providers)
        m_providers->categoryFilterProvider()->clear();
}

void DesktopMidColumnState::clearStatusFilter()
{
    if (m_providers)
        m_providers->taskFilterProvider()->setValue(TaskFilter::all);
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

void DesktopMidColumnState::showToast(const QString &message, const QString &icon, const QString &actionLabel,
                                      std::function<void()> onAction)
{
    if (m_toast)
        m_toast->show(message, AppToast::Options{icon, actionLabel, std::move(onAction)});
}

void DesktopMidColumnState::runComplete(const QList<qint64> &ids)
{
    TaskDao *taskDao = dao();
    if (ids.isEmpty() || !taskDao)
        return;
    QPointer<DesktopMidColumnState> self(this);
    DesktopState *desktop = m_desktop;
    // The selection is cleared whether or not the column is still there.
    TaskBatchOps::completeAll(*taskDao, ids, m_db->clock().now())
        .then(desktop, [self, desktop, taskDao](const TaskBatchOps::Completion &completion) {
            desktop->selection.clear();
            if (!self)
                return;
            self->showToast(countedToast(QStringLiteral("已办结"), completion.count), QStringLiteral("check_circle"),
                            QStringLiteral("撤销"), [self, taskDao, completion] {
                                TaskBatchOps::undoCompletion(*taskDao, completion)
                                    .then(QCoreApplication::instance(), [self](int) {
                                        if (self)
                                            self->showToast(QStringLiteral("已撤销办结"), QStringLiteral("replay"));
                                    });
                            });
        });
}

void DesktopMidColumnState::runResume(const QList<qint64> &ids)
{
    TaskDao *taskDao = dao();
    if (ids.isEmpty() || !taskDao)
        return;
    QPointer<DesktopMidColumnState> self(this);
    DesktopState *desktop = m_desktop;
    TaskBatchOps::resumeAll(*taskDao, ids).then(desktop, [self, desktop](int reopened) {
        desktop->selection.clear();
        if (self)
            self->showToast(countedToast(QStringLiteral("已撤销办结"), reopened), QStringLiteral("replay"));
    });
}

void DesktopMidColumnState::runDelete(const QList<qint64> &ids)
{
    if (!ids.isEmpty())
        emit deleteConfirmationRequested(toVariants(ids), int(ids.size()));
}

void DesktopMidColumnState::deleteConfirmed(const QVariantList &values)
{
    TaskDao *taskDao = dao();
    const QList<qint64> ids = toIds(values);
    if (ids.isEmpty() || !taskDao)
        return;
    QPointer<DesktopMidColumnState> self(this);
    DesktopState *desktop = m_desktop;
    TaskBatchOps::deleteAll(*taskDao, ids).then(desktop, [self, desktop, taskDao, ids](int deleted) {
        desktop->selection.clear();
        if (!self)
            return;
        self->showToast(countedToast(QStringLiteral("已移入回收站"), deleted), QStringLiteral("delete"),
                        QStringLiteral("恢复"), [self, taskDao, ids] {
                            TaskBatchOps::restoreAll(*taskDao, ids).then(QCoreApplication::instance(), [self](int restored) {
                                if (self)
                                    self->showToast(countedToast(QStringLiteral("已恢复"), restored),
                                                    QStringLiteral("restore"));
                            });
                        });
    });
}

void DesktopMidColumnState::postponeTo(double id, const QDateTime &deadline)
{
    TaskDao *taskDao = dao();
    if (!taskDao || !deadline.isValid())
        return;
    taskDao->postponeTask(qint64(id), deadline, m_now).then(this, [this, deadline](bool written) {
        if (written)
            showToast(QStringLiteral("已延期至 ") + fmtPickerCN(deadline, !isEndOfDay(deadline)),
                      QStringLiteral("event_repeat"));
    });
}

void DesktopMidColumnState::runShare(const QList<qint64> &ids)
{
    if (ids.isEmpty() || !dao())
        return;
    if (ids.size() > 1)
        showToast(QStringLiteral("将依次分享 ") + QString::number(ids.size()) + QStringLiteral(" 条任务"),
                  QStringLiteral("share"));
    m_shareQueue = ids;
    m_shareWaiting = false;
    shareNext();
}

void DesktopMidColumnState::shareNext()
{
    TaskDao *taskDao = dao();
    if (m_shareQueue.isEmpty() || m_shareWaiting || !taskDao)
        return;
    const qint64 id = m_shareQueue.takeFirst();
    // A task deleted meanwhile is skipped without a word.
    taskDao->getById(id).then(this, [this, id](const std::optional<Task> &task) {
        if (!task) {
            shareNext();
            return;
        }
        m_shareWaiting = true;
        emit sharePickerRequested(double(id));
    });
}

void DesktopMidColumnState::sharePickerClosed()
{
    if (!m_shareWaiting)
        return;
    m_shareWaiting = false;
    shareNext();
}
