#pragma once

#include "app_export.h"
#include "core/devices/external_attachment_importer.h"
#include "core/devices/external_input.h"
#include "pages/tasks/detail/task_detail_base.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TaskDetailChecklistState;

// Files dropped on the window or pasted while a task detail is shown become attachments of
// that task. The state takes the window's drop and paste events while it is receiving and
// shows a task (the most recent detail shown gets them; a hidden or empty detail gets none),
// shows the drop scrim while files hover, routes a paste by
// what the user edits (into new checklist rows while the checklist's add field has focus,
// onto the checklist row being edited, else onto the task), imports at most 5 files at a time
// (one import at a time; input meanwhile is dropped) and reports the outcome in one toast.
// In a multi-stage task the new attachments are bound to the focused stage.
class LEDRA_APP_EXPORT TaskDetailImportState : public TaskDetailBase, public ExternalInputListener
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dropHover READ dropHover NOTIFY dropHoverChanged)
    Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)
    // The stage new attachments go to in a multi-stage task (the focused one); empty otherwise.
    Q_PROPERTY(QString focusedStageId READ focusedStageId WRITE setFocusedStageId NOTIFY focusedStageIdChanged)
    // False while the detail is not shown (a hidden pane): it then takes no input.
    Q_PROPERTY(bool receiving READ receiving WRITE setReceiving NOTIFY receivingChanged)

public:
    explicit TaskDetailImportState(QObject *parent = nullptr);
    ~TaskDetailImportState() override;

    // The most recent living import state of the task on that container, or null.
    static TaskDetailImportState *forTask(ProviderContainer *providers, qint64 taskId);

    bool dropHover() const { return m_dropHover; }
    bool importing() const { return m_importing; }
    QString focusedStageId() const { return m_focusedStageId; }
    void setFocusedStageId(const QString &stageId);
    bool receiving() const { return m_receiving; }
    void setReceiving(bool receiving);

    // The checklist card's focus: a row id or TaskDetailChecklistState::kPendingNewRow.
    void setPasteTarget(const QString &target, TaskDetailChecklistState *checklist);
    // Clears the paste target when it is still `target`.
    void clearPasteTarget(const QString &target);
    void forgetChecklist(TaskDetailChecklistState *checklist);
    QString pasteTarget() const { return m_pasteTarget; }

    void onExternalInput(const ExternalInputEvent &event) override;
    // The checklist's add field or a row's editor has the focus: a paste there takes files.
    bool takesPastedFilesInFocusedField() const override { return !m_pasteTarget.isEmpty(); }

    // "已添加 5 个附件（拖入） · 跳过 2 项（2 个超出单次上限）" and the like; unreadable counts
    // the paths that could not be taken at all.
    static QString importToastText(const QString &source, const ExternalImportOutcome &outcome, int overLimit,
                                   bool toChecklistRow, int unreadable = 0);

signals:
    void dropHoverChanged();
    void importingChanged();
    void focusedStageIdChanged();
    void receivingChanged();

protected:
    void taskChanged() override { updateRegistration(); }
    void leavingTask() override;
    void attached() override;

private:
    void dispatchPaste(const QList<ExternalDroppedFile> &files, int unreadable);
    void importFiles(const QList<ExternalDroppedFile> &files, const QString &source, const QString &rowId,
                     int unreadable);
    // Listens for drops and pastes exactly while receiving and showing a live task.
    void updateRegistration();
    void setImporting(bool importing);

    bool m_dropHover = false;
    bool m_importing = false;
    bool m_registered = false;
    bool m_receiving = true;
    QString m_focusedStageId;
    QString m_pasteTarget;
    QPointer<TaskDetailChecklistState> m_checklist;
};
