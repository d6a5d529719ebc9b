#pragma once

#include "app_export.h"
#include "core/platform/timer_source.h"
#include "core/stages/task_stages.h"
#include "pages/tasks/detail/task_detail_base.h"

#include <QFuture>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppDatabase;
class Task;

// One text of the task, or of one stage of a multi-stage task, with its inline editor: the
// work summary and the remark. Shows the effective text (a stage without its own shows the
// task's text on the first stage and nothing on the others); typing saves after 900 ms without
// a keystroke, leaving the field saves, and "保存" saves and may also clear the text.
//
// A write that fails reopens the editor with the typed text and says so; an editor that is
// still open when the card goes away (or the card is given another task or stage) saves what
// was typed to the task and stage it was typed for.
class LEDRA_APP_EXPORT TaskDetailTextState : public TaskDetailBase
{
    Q_OBJECT
    QML_ANONYMOUS
    // The stage shown; empty for the task itself.
    Q_PROPERTY(QString stageId READ stageId WRITE setStageId NOTIFY stageIdChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    // The task's row has arrived: until then there is nothing to open an editor on.
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    // The editor's text while editing.
    Q_PROPERTY(QString draft READ draft NOTIFY changed)
    // Rises each time the editor opens; the view fills its field and focuses it.
    Q_PROPERTY(int editorSession READ editorSession NOTIFY changed)

public:
    static constexpr int kIdleCommitMs = 900;

    // What tells the texts apart: where each is read and written, and what is said.
    struct Kind
    {
        QString (*taskText)(const Task &task);
        QString (*stageText)(const std::optional<TaskStageRecord> &record, const Task &task,
                             const std::optional<QString> &stageId);
        QFuture<void> (*saveTask)(AppDatabase &db, qint64 taskId, const QString &text);
        QFuture<std::optional<TaskStageRecord>> (*saveStage)(AppDatabase &db, const QString &taskId,
                                                             const QString &stageId, const QString &text);
        QString saved;
        QString saveFailed;
        // A failure of the save made as the editor went away, when nothing is left to reopen.
        QString saveFailedLeft;
    };

    ~TaskDetailTextState() override;

    // Replaces the container's timers; for tests. Must outlive the state.
    void useTimers(TimerSource &timers) { m_timers = &timers; }

    QString stageId() const { return m_stageId; }
    void setStageId(const QString &stageId);
    // The shown text.
    QString text() const;
    bool editing() const { return m_editing; }
    bool ready() const { return task() != nullptr; }
    QString draft() const { return m_draft; }
    int editorSession() const { return m_session; }

    // Opens the editor on the shown text; nothing while it is open.
    Q_INVOKABLE void enterEdit();
    // A keystroke: the text is kept and the 900 ms idle timer starts again.
    Q_INVOKABLE void textEdited(const QString &text);
    // The field lost focus: commits without clearing.
    Q_INVOKABLE void focusLost();
    // "保存": commits, and an emptied editor clears the text.
    Q_INVOKABLE void save();

signals:
    void changed();
    void stageIdChanged();

protected:
    TaskDetailTextState(Kind kind, QObject *parent);

    void taskChanged() override { emit changed(); }
    void leavingTask() override;
    void attached() override;

private:
    // Where a commit writes, fixed when it starts.
    struct Target
    {
        qint64 taskId = 0;
        QString stageId;
    };

    void commit(bool allowClear);
    void flushOnLeave();
    QFuture<void> store(const Target &target, const QString &text);
    void write(const Target &target, const QString &text, bool toast);
    void cancelTimer();
    TimerSource &timers();

    Kind m_kind;
    QString m_stageId;
    bool m_editing = false;
    QString m_draft;
    int m_session = 0;
    TimerSource *m_timers = nullptr;
    TimerSource::TimerId m_timer = 0;
};
