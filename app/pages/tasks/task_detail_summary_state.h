#pragma once

#include "app_export.h"
#include "core/platform/timer_source.h"
#include "pages/tasks/task_detail_base.h"

#include <QFuture>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The work summary card ("工作小结") of the task, or of one stage of a multi-stage task. Shows
// the effective summary (a stage without its own shows the task's summary on the first stage
// and nothing on the others) and runs its inline editor: typing saves after 900 ms without a
// keystroke, leaving the field saves, and "保存" saves and may also clear the summary.
//
// A write that fails reopens the editor with the typed text and says so; an editor that is
// still open when the card goes away (or the card is given another task or stage) saves what
// was typed to the task and stage it was typed for.
class LEDRA_APP_EXPORT TaskDetailSummaryState : public TaskDetailBase
{
    Q_OBJECT
    QML_ELEMENT
    // The stage shown; empty for the task itself.
    Q_PROPERTY(QString stageId READ stageId WRITE setStageId NOTIFY stageIdChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString metaText READ metaText NOTIFY changed)
    // "编辑" while there is a summary, else "记录".
    Q_PROPERTY(QString entryText READ entryText NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    // The editor's text while editing.
    Q_PROPERTY(QString draft READ draft NOTIFY changed)
    // Rises each time the editor opens; the view fills its field and focuses it.
    Q_PROPERTY(int editorSession READ editorSession NOTIFY changed)

public:
    static constexpr int kIdleCommitMs = 900;
    static inline const QString kSaveFailed = QStringLiteral("工作小结保存失败，输入内容已保留，请重试");
    // A failure of the save made as the editor went away, when nothing is left to reopen.
    static inline const QString kSaveFailedLeft = QStringLiteral("工作小结保存失败，请重新填写");

    explicit TaskDetailSummaryState(QObject *parent = nullptr);
    ~TaskDetailSummaryState() override;

    // Replaces the container's timers; for tests. Must outlive the state.
    void useTimers(TimerSource &timers) { m_timers = &timers; }

    QString stageId() const { return m_stageId; }
    void setStageId(const QString &stageId);
    QString summary() const;
    QString metaText() const;
    QString entryText() const;
    bool editing() const { return m_editing; }
    QString draft() const { return m_draft; }
    int editorSession() const { return m_session; }

    // Opens the editor on the shown summary; nothing while it is open.
    Q_INVOKABLE void enterEdit();
    // A keystroke: the text is kept and the 900 ms idle timer starts again.
    Q_INVOKABLE void textEdited(const QString &text);
    // The field lost focus: commits without clearing.
    Q_INVOKABLE void focusLost();
    // "保存": commits, and an emptied editor clears the summary.
    Q_INVOKABLE void save();

signals:
    void changed();
    void stageIdChanged();

protected:
    void taskChanged() override { emit changed(); }
    void leavingTask() override;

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

    QString m_stageId;
    bool m_editing = false;
    QString m_draft;
    int m_session = 0;
    TimerSource *m_timers = nullptr;
    TimerSource::TimerId m_timer = 0;
};
