#pragma once

#include "app_export.h"
#include "core/platform/timer_source.h"
#include "pages/tasks/task_detail_base.h"

#include <QFuture>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The remark block of the evidence card: the task's remark, or the shown stage's (a stage
// without its own shows the task's remark on the first stage and nothing on the others), and
// its inline editor. It saves like the work summary: 900 ms after the last keystroke and when
// the field loses focus, never clearing; "保存" saves and may also clear the remark.
//
// A write that fails reopens the editor with the typed text and says so; an editor that is
// still open when the block goes away (or is given another task or stage) saves what was
// typed to the task and stage it was typed for.
class LEDRA_APP_EXPORT TaskDetailRemarkState : public TaskDetailBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString stageId READ stageId WRITE setStageId NOTIFY stageIdChanged)
    Q_PROPERTY(QString remark READ remark NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(QString draft READ draft NOTIFY changed)
    // Rises each time the editor opens; the view fills its field and focuses it.
    Q_PROPERTY(int editorSession READ editorSession NOTIFY changed)

public:
    static constexpr int kIdleCommitMs = 900;
    static inline const QString kSaveFailed = QStringLiteral("备注保存失败，输入内容已保留，请重试");
    static inline const QString kSaveFailedLeft = QStringLiteral("备注保存失败，请重新填写");

    explicit TaskDetailRemarkState(QObject *parent = nullptr);
    ~TaskDetailRemarkState() override;

    // Replaces the container's timers; for tests. Must outlive the state.
    void useTimers(TimerSource &timers) { m_timers = &timers; }

    QString stageId() const { return m_stageId; }
    void setStageId(const QString &stageId);
    QString remark() const;
    bool editing() const { return m_editing; }
    QString draft() const { return m_draft; }
    int editorSession() const { return m_session; }

    // Double tap on the remark or on "添加备注": opens the editor; nothing while it is open.
    Q_INVOKABLE void enterEdit();
    // A keystroke: the text is kept and the 900 ms idle timer starts again.
    Q_INVOKABLE void textEdited(const QString &text);
    // The field lost focus: commits without clearing.
    Q_INVOKABLE void focusLost();
    // "保存": commits, and an emptied editor clears the remark.
    Q_INVOKABLE void save();

signals:
    void changed();
    void stageIdChanged();

protected:
    void taskChanged() override { emit changed(); }
    void leavingTask() override;

private:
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
