#include "pages/shell/desktop/task_column/desktop_task_runs.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/tasks/task_batch_ops.h"
#include "core/tasks/task_row_menu.h"
#include "core/utils/date_utils.h"
#include "core/utils/id_variants.h"
#include "pages/shell/desktop/desktop_state.h"

#include <QCoreApplication>

DesktopTaskRuns::DesktopTaskRuns(QObject *parent) : QObject(parent) {}

void DesktopTaskRuns::attach(AppDatabase &db, DesktopState &desktop, const QDateTime &now)
{
    m_db = &db;
    m_desktop = &desktop;
    m_now = now;
}

void DesktopTaskRuns::setToast(AppToast *toast)
{
    m_toast = toast;
}

TaskDao *DesktopTaskRuns::dao() const
{
    return m_db ? &m_db->taskDao() : nullptr;
}

void DesktopTaskRuns::showToast(const QString &message, const QString &icon, const QString &actionLabel,
                                std::function<void()> onAction)
{
    if (m_toast)
        m_toast->show(message, AppToast::Options{icon, actionLabel, std::move(onAction)});
}

void DesktopTaskRuns::runComplete(const QList<qint64> &ids)
{
    TaskDao *taskDao = dao();
    if (ids.isEmpty() || !taskDao)
        return;
    QPointer<DesktopTaskRuns> self(this);
    DesktopState *desktop = m_desktop;
    // The selection is cleared whether or not the column is still there.
    TaskBatchOps::completeAll(*taskDao, ids, m_db->clock().now())
        .then(desktop, [self, desktop, taskDao](const TaskBatchOps::Completion &completion) {
            desktop->selection.clear();
            if (!self)
                return;
            self->showToast(
                countedToast(QStringLiteral("已办结"), completion.count), QStringLiteral("check_circle"),
                QStringLiteral("撤销"), [self, taskDao, completion] {
                    TaskBatchOps::undoCompletion(*taskDao, completion).then(QCoreApplication::instance(), [self](int) {
                        if (self)
                            self->showToast(QStringLiteral("已撤销办结"), QStringLiteral("replay"));
                    });
                });
        });
}

void DesktopTaskRuns::runResume(const QList<qint64> &ids)
{
    TaskDao *taskDao = dao();
    if (ids.isEmpty() || !taskDao)
        return;
    QPointer<DesktopTaskRuns> self(this);
    DesktopState *desktop = m_desktop;
    TaskBatchOps::resumeAll(*taskDao, ids).then(desktop, [self, desktop](int reopened) {
        desktop->selection.clear();
        if (self)
            self->showToast(countedToast(QStringLiteral("已撤销办结"), reopened), QStringLiteral("replay"));
    });
}

void DesktopTaskRuns::runDelete(const QList<qint64> &ids)
{
    if (!ids.isEmpty())
        emit deleteConfirmationRequested(idsToVariants(ids), int(ids.size()));
}

void DesktopTaskRuns::deleteConfirmed(const QVariantList &values)
{
    TaskDao *taskDao = dao();
    const QList<qint64> ids = idsFromVariants(values);
    if (ids.isEmpty() || !taskDao)
        return;
    QPointer<DesktopTaskRuns> self(this);
    DesktopState *desktop = m_desktop;
    TaskBatchOps::deleteAll(*taskDao, ids).then(desktop, [self, desktop, taskDao, ids](int deleted) {
        desktop->selection.clear();
        if (!self)
            return;
        self->showToast(
            countedToast(QStringLiteral("已移入回收站"), deleted), QStringLiteral("delete"), QStringLiteral("恢复"),
            [self, taskDao, ids] {
                TaskBatchOps::restoreAll(*taskDao, ids).then(QCoreApplication::instance(), [self](int restored) {
                    if (self)
                        self->showToast(countedToast(QStringLiteral("已恢复"), restored), QStringLiteral("restore"));
                });
            });
    });
}

void DesktopTaskRuns::postponeTo(double id, const QDateTime &deadline)
{
    TaskDao *taskDao = dao();
    if (!taskDao || !deadline.isValid())
        return;
    taskDao->postponeTask(qint64(id), deadline).then(this, [this, deadline](bool written) {
        if (written)
            showToast(QStringLiteral("已延期至 ") + fmtPickerCN(deadline, !isEndOfDay(deadline), m_now),
                      QStringLiteral("event_repeat"));
    });
}

void DesktopTaskRuns::runShare(const QList<qint64> &ids)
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

void DesktopTaskRuns::shareNext()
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

void DesktopTaskRuns::sharePickerClosed()
{
    if (!m_shareWaiting)
        return;
    m_shareWaiting = false;
    shareNext();
}

void DesktopTaskRuns::runPostpone(qint64 id, const QDateTime &deadline)
{
    emit postponeRequested(double(id), deadline.isValid() ? deadline : m_now, m_now);
}

void DesktopTaskRuns::toggleDone(qint64 taskId, TaskStatus status)
{
    TaskDao *taskDao = dao();
    if (!taskDao)
        return;
    if (status == TaskStatus::done) {
        TaskBatchOps::resumeAll(*taskDao, {taskId}).then(this, [this](int) {
            showToast(QStringLiteral("已撤销办结"), QStringLiteral("replay"));
        });
        return;
    }
    TaskBatchOps::completeAll(*taskDao, {taskId}, m_db->clock().now())
        .then(this, [this, taskDao](const TaskBatchOps::Completion &completion) {
            QPointer<DesktopTaskRuns> self(this);
            showToast(
                countedToast(QStringLiteral("已办结"), completion.count), QStringLiteral("check_circle"),
                QStringLiteral("撤销"), [self, taskDao, completion] {
                    TaskBatchOps::undoCompletion(*taskDao, completion).then(QCoreApplication::instance(), [self](int) {
                        if (self)
                            self->showToast(QStringLiteral("已撤销办结"), QStringLiteral("replay"));
                    });
                });
        });
}
