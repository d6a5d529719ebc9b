#include "pages/tasks/detail/task_detail_text_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/stages/task_stage_rules.h"
#include "core/stages/task_stage_store.h"
#include "core/stages/task_stages_cache.h"
#include "design_system/app_toast.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"

#include <QCoreApplication>
#include <QPointer>
#include <optional>

TaskDetailTextState::TaskDetailTextState(Kind kind, QObject *parent) : TaskDetailBase(parent), m_kind(std::move(kind))
{
}

TaskDetailTextState::~TaskDetailTextState()
{
    flushOnLeave();
}

void TaskDetailTextState::setStageId(const QString &stageId)
{
    if (stageId == m_stageId)
        return;
    flushOnLeave();
    m_stageId = stageId;
    emit stageIdChanged();
    emit changed();
}

// A stage's text lives in the stage record: a saved text (or any other change of the record)
// shows as soon as the cache holds the new record.
void TaskDetailTextState::attached()
{
    connect(&providers()->tasks().taskStagesCacheProvider(), &TaskStagesCacheNotifier::stateChanged, this, [this] {
        if (!m_stageId.isEmpty())
            emit changed();
    });
}

void TaskDetailTextState::leavingTask()
{
    flushOnLeave();
}

QString TaskDetailTextState::text() const
{
    const Task *row = task();
    if (!row)
        return QString();
    if (m_stageId.isEmpty())
        return m_kind.taskText(*row);
    const std::optional<TaskStageRecord> record =
        providers()->tasks().taskStagesCacheProvider().record(QString::number(row->id()));
    return m_kind.stageText(record, *row, m_stageId);
}

void TaskDetailTextState::enterEdit()
{
    if (m_editing || !task())
        return;
    m_editing = true;
    m_draft = text();
    ++m_session;
    emit changed();
}

void TaskDetailTextState::textEdited(const QString &text)
{
    if (!m_editing || text == m_draft)
        return;
    m_draft = text;
    cancelTimer();
    QPointer<TaskDetailTextState> self(this);
    m_timer = timers().startOneShot(kIdleCommitMs, [self] {
        if (self) {
            self->m_timer = 0;
            self->commit(false);
        }
    });
}

void TaskDetailTextState::focusLost()
{
    commit(false);
}

void TaskDetailTextState::save()
{
    commit(true);
}

void TaskDetailTextState::commit(bool allowClear)
{
    if (!m_editing)
        return;
    const QString text = m_draft.trimmed();
    const QString current = this->text();
    cancelTimer();
    m_editing = false;
    m_draft.clear();
    emit changed();
    const Target target{taskId(), m_stageId};
    if (!text.isEmpty() && text != current)
        write(target, text, true);
    else if (text.isEmpty() && allowClear && !current.isEmpty())
        write(target, QString(), false);
}

// The editor goes away (or moves to another task or stage) while open: what was typed is
// saved for the task and stage it was typed for, without a toast and never clearing.
void TaskDetailTextState::flushOnLeave()
{
    if (!m_editing || !providers())
        return;
    cancelTimer();
    const QString text = m_draft.trimmed();
    const QString current = this->text();
    m_editing = false;
    m_draft.clear();
    if (text.isEmpty() || text == current)
        return;
    // Nothing of this state is touched once the write is under way: it may be going away.
    QPointer<AppToast> toastRef(toast());
    store({taskId(), m_stageId}, text)
        .onFailed(QCoreApplication::instance(), [toastRef, message = m_kind.saveFailedLeft] {
            if (toastRef)
                toastRef->show(message, AppToast::Options{kToastErrorIcon, {}, {}});
        });
}

QFuture<void> TaskDetailTextState::store(const Target &target, const QString &text)
{
    AppDatabase &db = providers()->foundation().dbProvider();
    TaskStagesCacheNotifier &cache = providers()->tasks().taskStagesCacheProvider();
    const QString taskText = QString::number(target.taskId);
    if (target.stageId.isEmpty() || !cache.record(taskText))
        return m_kind.saveTask(db, target.taskId, text);
    // The cache follows the stored record even when this card has gone by then.
    QPointer<TaskStagesCacheNotifier> cacheRef(&cache);
    return m_kind.saveStage(db, taskText, target.stageId, text)
        .then(&cache, [cacheRef, taskText](const std::optional<TaskStageRecord> &record) {
            if (cacheRef && record)
                cacheRef->setTask(taskText, record);
        });
}

void TaskDetailTextState::write(const Target &target, const QString &text, bool toast)
{
    const QString typed = text;
    settleFuture(
        store(target, text), this,
        [this, toast] {
            if (toast)
                showToast(m_kind.saved, QStringLiteral("check_circle"));
        },
        [this, target, typed](const QString &) {
            // The typed text goes back into the editor, as long as it still shows that place.
            if (target.taskId == taskId() && target.stageId == m_stageId && !m_editing) {
                m_editing = true;
                m_draft = typed;
                ++m_session;
                emit changed();
            }
            showToast(m_kind.saveFailed, kToastErrorIcon);
        });
}

void TaskDetailTextState::cancelTimer()
{
    if (m_timer) {
        timers().cancel(m_timer);
        m_timer = 0;
    }
}

TimerSource &TaskDetailTextState::timers()
{
    return m_timers ? *m_timers : providers()->foundation().timers();
}
