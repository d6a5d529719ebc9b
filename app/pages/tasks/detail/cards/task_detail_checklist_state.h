#pragma once

#include "app_export.h"
#include "core/devices/external_dropped_file.h"
#include "core/models/checklist_item.h"
#include "core/tasks/task_list_edits.h"
#include "pages/tasks/detail/cards/task_detail_checklist_model.h"
#include "pages/tasks/detail/task_detail_base.h"

#include <QFuture>
#include <QMetaObject>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class Clipboard;
class FileOpenPicker;
class ImagePicker;

// "子任务": the checklist card of the task, or of the shown stage of a multi-stage task. Lists
// the shown rows (numbered among themselves), adds, ticks, renames inline, reorders among the
// shown rows, links photos to a row, deletes rows with their linked files, and turns files
// pasted into the add field into new rows, one per file.
//
// Every change reads, changes and writes the task's checklist in one job on the database
// worker (editTaskChecklist), so two changes made back to back both land. A stored checklist
// that cannot be read whole is never rewritten: the change is refused with a toast.
class LEDRA_APP_EXPORT TaskDetailChecklistState : public TaskDetailBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString stageId READ stageId WRITE setStageId NOTIFY stageIdChanged)
    Q_PROPERTY(TaskDetailChecklistModel *rows READ rows CONSTANT)
    // "3/5": done and all shown rows.
    Q_PROPERTY(QString metaText READ metaText NOTIFY rowsChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY rowsChanged)
    // The add field's text, kept here so that it is saved when the card goes or the task
    // changes.
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(QString editingRowId READ editingRowId NOTIFY editingChanged)
    // Rises each time an edit starts; the view fills its editor and focuses it.
    Q_PROPERTY(int editSession READ editSession NOTIFY editingChanged)
    Q_PROPERTY(QString editText READ editText NOTIFY editingChanged)
    Q_PROPERTY(bool editSelectAll READ editSelectAll NOTIFY editingChanged)
    Q_PROPERTY(bool pasteBusy READ pasteBusy NOTIFY pasteBusyChanged)

public:
    // The second press on a row text within this time and distance starts its editing.
    static constexpr qint64 kDoubleClickMs = 300;
    static constexpr qreal kDoubleClickDistance = 100;
    static inline const QString kPendingNewRow = QStringLiteral("__pending_new_checklist_row__");

    explicit TaskDetailChecklistState(QObject *parent = nullptr);
    ~TaskDetailChecklistState() override;

    // Replace the devices; for tests. Each must outlive the state.
    void useClipboard(Clipboard &clipboard) { m_clipboard = &clipboard; }
    void useCamera(ImagePicker &camera) { m_camera = &camera; }
    void useFiles(FileOpenPicker &files) { m_files = &files; }

    QString stageId() const { return m_stageId; }
    void setStageId(const QString &stageId);
    TaskDetailChecklistModel *rows() { return &m_model; }
    QString metaText() const;
    int shownCount() const { return int(m_model.rows().size()); }
    QString draft() const { return m_draft; }
    void setDraft(const QString &draft);
    QString editingRowId() const { return m_editingRowId; }
    int editSession() const { return m_editSession; }
    QString editText() const { return m_editText; }
    bool editSelectAll() const { return m_editSelectAll; }
    bool pasteBusy() const { return m_pasteBusy; }

    // Enter or ＋: the trimmed draft becomes a new row; false (and nothing) for a blank draft.
    Q_INVOKABLE bool add();
    // The add field lost focus (a frame ago) and still has none: the draft becomes a row.
    Q_INVOKABLE void flushDraft();
    Q_INVOKABLE void toggle(const QString &rowId);
    Q_INVOKABLE void startEdit(const QString &rowId, bool selectAll = false);
    // Saves the edited row's trimmed text when it is not blank and changed, and ends editing.
    Q_INVOKABLE void commitEdit(const QString &text);
    // Ends editing without saving.
    Q_INVOKABLE void exitEdit();
    // A press on a row text; a second primary press on the same row soon and near enough
    // starts editing with the text selected. True when it did.
    Q_INVOKABLE bool rowTextPressed(const QString &rowId, qreal sceneX, qreal sceneY, bool primary);
    // Deletes the row and its linked attachments at once.
    Q_INVOKABLE void remove(const QString &rowId);
    // Deletes the row's linked attachments (after the view asked); the row stays.
    Q_INVOKABLE void detachImages(const QString &rowId);
    // "删除「a.png」等 2 份？文件本体将一并移除；子任务文字保留。"; empty without linked files.
    Q_INVOKABLE QString detachPrompt(const QString &rowId) const;
    // The row menu: {value, label, danger} in order; "删除附件" only with linked files.
    Q_INVOKABLE QVariantList menuEntries(const QString &rowId) const;
    // Copies the row text; toast "已复制该行文字".
    Q_INVOKABLE void copyText(const QString &rowId);
    // Links a camera photo ("camera") or a picked file (any other source) to the row.
    Q_INVOKABLE void addImage(const QString &rowId, const QString &source);
    // A shown row dragged from one position among the shown rows to another.
    Q_INVOKABLE void reorder(int from, int to);
    // The paste target of the detail's importer: kPendingNewRow while the add field has the
    // focus (the card calls this as the field gains and loses it), the row's id from
    // startEdit() to the end of the edit, else none.
    Q_INVOKABLE void setPasteFocus(const QString &target, bool focused);

    // Files pasted while the add field has focus: up to 5 become attachments and new rows.
    // False while an earlier paste runs (the caller imports them itself); true otherwise.
    bool pasteIntoNewRow(const QList<ExternalDroppedFile> &files, int unreadable = 0);

    // The text of a pasted file's row: the trimmed name cut before its last "." (when that
    // dot is not the first character), or "粘贴截图" for an empty name.
    static QString pastedRowText(const QString &name);

signals:
    void stageIdChanged();
    void rowsChanged();
    void draftChanged();
    void editingChanged();
    void pasteBusyChanged();

protected:
    void taskChanged() override { rebuild(); }
    void attachmentsChanged() override { rebuild(); }
    void leavingTask() override;
    void attached() override;

private:
    // Reads, changes and writes the checklist of the task in one job; a refusal or failure
    // shows a toast (while the state lives).
    QFuture<ListEditOutcome> edit(qint64 taskId, ChecklistEdit change);
    void rebuild();
    QList<ChecklistItem> storedItems() const;
    QList<ChecklistItem> shownItems(const QList<ChecklistItem> &items) const;
    std::optional<QStringList> shownIdsForReorder() const;
    QList<qint64> linkedIds(const ChecklistItem &item) const;
    std::optional<ChecklistItem> shownItem(const QString &rowId) const;
    void appendRow(qint64 taskId, const QString &text, const QString &stageId);
    void setPasteBusy(bool busy);
    ProviderContainer *container() const { return providers(); }
    Clipboard &clipboard();
    ImagePicker &camera();
    FileOpenPicker &files();

    QString m_stageId;
    TaskDetailChecklistModel m_model;
    QString m_draft;
    QString m_editingRowId;
    QString m_editText;
    bool m_editSelectAll = false;
    int m_editSession = 0;
    bool m_pasteBusy = false;
    // The last primary press on a row text.
    struct Press
    {
        QString rowId;
        qint64 micros = 0;
        QPointF at;
    };
    std::optional<Press> m_lastPress;
    QMetaObject::Connection m_stagesConnection;
    Clipboard *m_clipboard = nullptr;
    ImagePicker *m_camera = nullptr;
    FileOpenPicker *m_files = nullptr;
    std::unique_ptr<Clipboard> m_ownClipboard;
    std::unique_ptr<ImagePicker> m_ownCamera;
    std::unique_ptr<FileOpenPicker> m_ownFiles;
};
