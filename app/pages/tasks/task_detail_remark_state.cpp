/*
 * Shows the remark of a task or of one of its stages and runs the edit session that changes it. A
 * session opens in enterEdit(), collects keystrokes in m_draft and ends through the idle timer,
 * lost focus, a save or leaving. Each ending drops m_editing, so a second trigger finds nothing to
 * do. commit() and flushOnLeave() decide whether there is anything to write, and store() chooses
 * between the task row and the stage record.
 */
#include "pages/tasks/task_detail_remark_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/stages/task_stage_rules.h"
#include "core/stages/task_stage_store.h"
#include "core/stages/task_stages_cache.h"
#include "design_system/app_toast.h"
#include "pages/tasks/settle_future.h"
#include "pages/tasks/task_sheet_services.h"
#include "providers/provider_container.h"

#include <QCoreApplication>
#include <QPointer>

TaskDetailRemarkState::TaskDetailRemarkState(QObject *parent) : TaskDetailBase(parent) {}

TaskDetailRemarkState::~TaskDetailRemarkState()
{
    flushOnLeave();
}

void TaskDetailRemarkState::setStageId(const QString &stageId)
{
    if (stageId == m_stageId)
        return;
    // Must run while m_stageId still names the old stage, or the draft would be saved under the
    // new one.
    flushOnLeave();
    m_stageId = stageId;
    emit stageIdChanged();
    emit changed();
}

void TaskDetailRemarkState::leavingTask()
{
    flushOnLeave();
}

QString TaskDetailRemarkState::remark() const
{
    const Task *row = task();
    if (!row)
        return QString();
    if (m_stageId.isEmpty())
        return row->remark();
    const std::optional<TaskStageRecord> record =
        providers()->taskStagesCacheProvider().record(QString::number(row->id()));
    return effectiveStageRemark(record, *row, m_stageId);
}

void TaskDetailRemarkState::enterEdit()
{
    if (m_editing || !task())
        return;
    m_editing = true;
    m_draft = remark();
    ++m_session;
    emit changed();
}

void TaskDetailRemarkState::textEdited(const QString &text)
{
    if (!m_editing || text == m_draft)
        return;
    m_draft = text;
    // Each changed text replaces the running timer: edits at 0, 500 and 1000 ms lead to one commit
    // at about 1900 ms.
    cancelTimer();
    QPointer<TaskDetailRemarkState> self(this);
    m_timer = timers().startOneShot(kIdleCommitMs, [self] {
        if (self) {
            // This timer has already fired, so its id is forgotten before commit() calls
            // cancelTimer().
            self->m_timer = 0;
            self->commit(false);
        }
    });
}

void TaskDetailRemarkState::focusLost()
{
    commit(false);
}

void TaskDetailRemarkState::save()
{
    commit(true);
}

void TaskDetailRemarkState::commit(bool allowClear)
{
    if (!m_editing)
        return;
    // Outer spaces do not count as a change: a draft of " ok " over a remark of "ok" writes
    // nothing.
    const QString text = m_draft.trimmed();
    const QString current = remark();
    cancelTimer();
    m_editing = false;
    m_draft.clear();
    emit changed();
    // Fixes the destination now, since another task or stage may be shown before the write ends.
    const Target target{taskId(), m_stageId};
    // An emptied draft is written only when clearing is allowed and there is something to clear;
    // otherwise it is dropped and the stored remark stays.
    if (!text.isEmpty() && text != current)
        write(target, text, true);
    else if (text.isEmpty() && allowClear && !current.isEmpty())
        write(target, QString(), false);
}

// The editor goes away (or moves to another task or stage) while open: what was typed is
// saved for the task and stage it was typed for, without a toast and never clearing.
void TaskDetailRemarkState::flushOnLeave()
{
    if (!m_editing || !providers())
        return;
    cancelTimer();
    const QString text = m_draft.trimmed();
    const QString current = remark();
    m_editing = false;
    m_draft.clear();
    if (text.isEmpty() || text == current)
        return;
    // Nothing of this state is touched once the write is under way: it may be going away.
    QPointer<AppToast> toastRef(toast());
    // The application object is the context, so a failure can still be reported after this state
    // is destroyed. The toast is guarded because it may be gone as well.
    store({taskId(), m_stageId}, text).onFailed(QCoreApplication::instance(), [toastRef] {
        if (toastRef)
            toastRef->show(kSaveFailedLeft, AppToast::Options{kToastErrorIcon, {}, {}});
    });
}

QFuture<void> TaskDetailRemarkState::store(const Target &target, const QString &text)
{
    AppDatabase &db = providers()->dbProvider();
    TaskStagesCacheNotifier &cache = providers()->taskStagesCacheProvider();
    const QString taskText = QString::number(target.taskId);
    // Without a stage, or without a cached stage record for the task, the text goes to the task's
    // own remark.
    if (target.stageId.isEmpty() || !cache.record(taskText))
        return db.taskDao().saveRemark(target.taskId, text);
    // The cache follows the stored record even when this card has gone by then.
    QPointer<TaskStagesCacheNotifier> cacheRef(&cache);
    return setStageRemark(db, taskText, target.stageId, text)
        .then(&cache, [cacheRef, taskText](const std::optional<TaskStageRecord> &record) {
            // An empty result leaves the cached record as it was.
            if (cacheRef && record)
                cacheRef->setTask(taskText, record);
        });
}

void TaskDetailRemarkState::write(const Target &target, const QString &text, bool toast)
{
    const QString typed = text;
    settleFuture(
        store(target, text), this,
        [this, toast] {
            if (toast)
                showToast(QStringLiteral("备注已保存"), QStringLiteral("check_circle"));
        },
        [this, target, typed](const QString &) {
            // The typed text goes back into the editor, as long as it still shows that place.
            if (target.taskId == taskId() && target.stageId == m_stageId && !m_editing) {
                // Reached only when no newer session is open, so a fresh draft is not overwritten
                // by the failed one. The raised session number tells the view to fill its field
                // again.
                m_editing = true;
                m_draft = typed;
                ++m_session;
                emit changed();
            }
            showToast(kSaveFailed, kToastErrorIcon);
        });
}

void TaskDetailRemarkState::cancelTimer()
{
    if (m_timer) {
        timers().cancel(m_timer);
        m_timer = 0;
    }
}

TimerSource &TaskDetailRemarkState::timers()
{
    return m_timers ? *m_timers : providers()->timers();
}
