/*
 * Turns a task's stored checklist into the rows of the card and sends user changes back as
 * functions applied to the stored list. Reading goes one way: rebuild parses the list, filters it
 * by stage, looks up the attachments and replaces the model's rows. Adding, toggling, renaming and
 * reordering leave the model alone and go through the database edit helper instead. The card
 * itself keeps only passing state, namely the draft text, the row being edited and the last press,
 * and leavingTask closes all three.
 */
#include "pages/tasks/detail/cards/task_detail_checklist_state.h"

#include "core/attachments/attachment_pickers.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/devices/external_attachment_importer.h"
#include "core/stages/task_stage_rules.h"
#include "core/stages/task_stages_cache.h"
#include "core/tasks/task_text.h"
#include "design_system/app_toast.h"
#include "pages/tasks/detail/cards/task_detail_import_state.h"
#include "platform/media_module.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_share_sheet.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_detail_attachment_ops.h"
#include "providers/task_sheet_services.h"

#include <QCoreApplication>
#include <QHash>
#include <QLineF>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <algorithm>

TaskDetailChecklistState::TaskDetailChecklistState(QObject *parent) : TaskDetailBase(parent) {}

TaskDetailChecklistState::~TaskDetailChecklistState()
{
    // The text left in the add field becomes a row of the task after the card is gone.
    leavingTask();
    // setPasteFocus hands this object to the importer as a paste target, so the importer has to
    // drop the pointer before the object is gone.
    if (providers()) {
        if (TaskDetailImportState *importer = TaskDetailImportState::forTask(providers(), taskId()))
            importer->forgetChecklist(this);
    }
}

void TaskDetailChecklistState::attached()
{
    // Which rows belong to the chosen stage depends on the cached stage record, so a change there
    // calls for a new set of rows. Providers must already be set when this runs.
    m_stagesConnection = connect(&providers()->tasks().taskStagesCacheProvider(),
                                 &TaskStagesCacheNotifier::stateChanged, this, &TaskDetailChecklistState::rebuild);
}

void TaskDetailChecklistState::setStageId(const QString &stageId)
{
    if (stageId == m_stageId)
        return;
    m_stageId = stageId;
    emit stageIdChanged();
    rebuild();
}

void TaskDetailChecklistState::setDraft(const QString &draft)
{
    if (draft == m_draft)
        return;
    m_draft = draft;
    emit draftChanged();
}

// Works on the current taskId(), so it has to run while that still names the task being left.
void TaskDetailChecklistState::leavingTask()
{
    if (!providers())
        return;
    const QString text = m_draft.trimmed();
    if (!text.isEmpty())
        appendRow(taskId(), text, m_stageId);
    // Tested apart from the trimmed text: a draft of spaces makes no row but is still cleared.
    if (!m_draft.isEmpty()) {
        m_draft.clear();
        emit draftChanged();
    }
    // An open row edit is closed without storing anything, since the typed text reaches this class
    // only through commitEdit.
    if (!m_editingRowId.isEmpty()) {
        m_editingRowId.clear();
        emit editingChanged();
    }
    // A press on the old task must not pair with one on the next task to make a double click.
    m_lastPress.reset();
}

QString TaskDetailChecklistState::metaText() const
{
    int done = 0;
    for (const ChecklistRowEntry &row : m_model.rows())
        done += row.done ? 1 : 0;
    // Done rows over shown rows, such as 2/5. With a stage chosen, both numbers cover that stage
    // alone.
    return QString::number(done) + QLatin1Char('/') + QString::number(m_model.rows().size());
}

QList<ChecklistItem> TaskDetailChecklistState::storedItems() const
{
    const Task *row = task();
    return row ? ChecklistItem::listFromJson(row->checklist()) : QList<ChecklistItem>();
}

QList<ChecklistItem> TaskDetailChecklistState::shownItems(const QList<ChecklistItem> &items) const
{
    // Without a stage, or below without a cached record for the task, the whole list is shown
    // instead of an empty card.
    if (m_stageId.isEmpty() || !providers())
        return items;
    const std::optional<TaskStageRecord> record =
        providers()->tasks().taskStagesCacheProvider().record(QString::number(taskId()));
    if (!record)
        return items;
    QList<ChecklistItem> shown;
    for (const ChecklistItem &item : items) {
        // The stage is worked out from the item and the task's stage list, not by comparing the
        // item's own stage id directly.
        if (effectiveChecklistStageId(item, record->list()) == m_stageId)
            shown.append(item);
    }
    return shown;
}

// No value means that positions refer to the whole list. With a stage set, the shown ids tell the
// reorder which items the positions count.
std::optional<QStringList> TaskDetailChecklistState::shownIdsForReorder() const
{
    QStringList ids;
    for (const ChecklistRowEntry &row : m_model.rows())
        ids << row.id;
    if (m_stageId.isEmpty())
        return std::nullopt;
    return ids;
}

// Keeps the order of the row's own ids and leaves out those whose attachment no longer exists. The
// result is also empty when no attachments are available.
QList<qint64> TaskDetailChecklistState::linkedIds(const ChecklistItem &item) const
{
    QList<qint64> ids;
    if (!providers() || item.attIds().isEmpty())
        return ids;
    if (const auto *attachments = taskAttachments()) {
        for (qint64 id : item.attIds()) {
            if (std::any_of(attachments->begin(), attachments->end(),
                            [id](const Attachment &a) { return a.id() == id; }))
                ids.append(id);
        }
    }
    return ids;
}

void TaskDetailChecklistState::rebuild()
{
    if (!providers())
        return;
    followTaskAttachments();
    // Holds pointers into the task's attachment list, so it must not outlive this call.
    QHash<qint64, const Attachment *> byId;
    if (const auto *attachments = taskAttachments()) {
        byId.reserve(qsizetype(attachments->size()));
        for (const Attachment &attachment : *attachments)
            byId.insert(attachment.id(), &attachment);
    }
    const QList<ChecklistItem> shown = shownItems(storedItems());
    QList<ChecklistRowEntry> rows;
    rows.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const ChecklistItem &item = shown[i];
        ChecklistRowEntry row;
        row.id = item.id();
        row.text = item.text();
        row.done = item.done();
        row.ordinal = checklistOrdinal(i);
        for (qint64 id : item.attIds()) {
            const Attachment *attachment = byId.value(id);
            if (!attachment)
                continue;
            // The first attachment that still exists supplies the id, the image flag and the
            // picture. With ids 7 and 9 where 7 is deleted, 9 becomes the first and the count is
            // 1.
            if (row.linkedCount++ == 0) {
                row.firstLinkedId = id;
                row.firstLinkedIsImage = attachment->isImage();
                row.thumbUrl = providers()->account().attachmentPictureUrl(*attachment);
            }
        }
        rows.append(std::move(row));
    }
    // Both values are read before the rows are replaced, because they are computed from the model.
    // A renamed row alters neither, so it reaches the view through the model alone, without
    // rowsChanged.
    const QString before = metaText();
    const int countBefore = shownCount();
    m_model.setRows(rows);
    if (before != metaText() || countBefore != shownCount())
        emit rowsChanged();
}

std::optional<ChecklistItem> TaskDetailChecklistState::shownItem(const QString &rowId) const
{
    // Searches the stored list without the stage filter, so a row hidden by the chosen stage is
    // found as well.
    for (const ChecklistItem &item : storedItems()) {
        if (item.id() == rowId)
            return item;
    }
    return std::nullopt;
}

// Applies a change to the stored list of the given task. Callers must have checked providers(),
// which is dereferenced here. A failure becomes a toast and the outcome "unchanged", so the
// returned future does not pass the error on.
QFuture<ListEditOutcome> TaskDetailChecklistState::edit(qint64 taskId, ChecklistEdit change)
{
    QPointer<TaskDetailChecklistState> self(this);
    return editTaskChecklist(providers()->foundation().dbProvider(), taskId, std::move(change))
        .onFailed(this, [self](const std::exception &e) {
            if (self)
                self->showToast(QString::fromUtf8(e.what()), kToastErrorIcon);
            return ListEditOutcome::unchanged;
        });
}

void TaskDetailChecklistState::appendRow(qint64 taskId, const QString &text, const QString &stageId)
{
    ChecklistItem item(ChecklistItem::newId(providers()->foundation().clock()), text, false, std::nullopt, {},
                       stageId.isEmpty() ? std::nullopt : std::optional<QString>(stageId));
    // Runs to its end even when the card has gone by then.
    editTaskChecklist(providers()->foundation().dbProvider(), taskId, [item](const QList<ChecklistItem> &items) {
        // Appends to the list as it is when the edit runs, not to the rows seen now, so several
        // quick additions are all kept.
        return std::optional<QList<ChecklistItem>>(QList<ChecklistItem>(items) << item);
    }).onFailed(QCoreApplication::instance(), [toastRef = QPointer<AppToast>(toast())](const std::exception &e) {
        // The destructor can lead here, so the handler runs in the application's context and holds
        // the toast itself instead of reaching it through the card.
        if (toastRef)
            toastRef->show(QString::fromUtf8(e.what()), AppToast::Options{kToastErrorIcon, {}, {}});
        return ListEditOutcome::unchanged;
    });
}

bool TaskDetailChecklistState::add()
{
    const QString text = m_draft.trimmed();
    // Blank text returns false and leaves the field as it is.
    if (text.isEmpty() || !providers())
        return false;
    m_draft.clear();
    emit draftChanged();
    appendRow(taskId(), text, m_stageId);
    return true;
}

void TaskDetailChecklistState::flushDraft()
{
    add();
}

void TaskDetailChecklistState::toggle(const QString &rowId)
{
    if (!providers())
        return;
    // The time is read once, before the edit is handed over, so it is that of the click and not of
    // the write.
    const IsoTime now = IsoTime(providers()->foundation().clock().now());
    edit(taskId(), [rowId, now](const QList<ChecklistItem> &items) {
        return std::optional<QList<ChecklistItem>>(ChecklistItem::toggle(items, rowId, now));
    });
}

void TaskDetailChecklistState::startEdit(const QString &rowId, bool selectAll)
{
    if (rowId == m_editingRowId)
        return;
    const std::optional<ChecklistItem> item = shownItem(rowId);
    if (!item)
        return;
    m_editingRowId = rowId;
    // Kept as the starting text, so that commitEdit can tell whether anything has changed.
    m_editText = item->text();
    m_editSelectAll = selectAll;
    // Goes up with each start, so editing the same row a second time can be told from the first.
    ++m_editSession;
    emit editingChanged();
    // From here on a paste is aimed at this row; exitEdit takes the target back.
    setPasteFocus(rowId, true);
}

void TaskDetailChecklistState::commitEdit(const QString &text)
{
    if (m_editingRowId.isEmpty())
        return;
    const QString rowId = m_editingRowId;
    const QString trimmed = text.trimmed();
    const QString before = m_editText;
    // Ends the edit before anything is stored, which is why the id and the old text are copied
    // first. A second commit set off by editingChanged finds no row being edited and returns.
    exitEdit();
    // Clearing the text does not delete the row; the old text stays. Unchanged text causes no
    // write.
    if (trimmed.isEmpty() || trimmed == before || !providers())
        return;
    edit(taskId(), [rowId, trimmed](const QList<ChecklistItem> &items) {
        return std::optional<QList<ChecklistItem>>(ChecklistItem::rename(items, rowId, trimmed));
    });
}

void TaskDetailChecklistState::exitEdit()
{
    if (m_editingRowId.isEmpty())
        return;
    const QString rowId = m_editingRowId;
    m_editingRowId.clear();
    m_editText.clear();
    emit editingChanged();
    setPasteFocus(rowId, false);
}

bool TaskDetailChecklistState::rowTextPressed(const QString &rowId, qreal sceneX, qreal sceneY, bool primary)
{
    if (!primary || !providers()) {
        // Another button breaks the sequence, so primary, secondary, primary does not count as a
        // double click.
        m_lastPress.reset();
        return false;
    }
    const qint64 now = providers()->foundation().clock().nowMicros();
    const QPointF at(sceneX, sceneY);
    // The second press must hit the same row, soon enough and close enough to the first. The clock
    // gives microseconds, hence the factor: a limit of 400 ms would be 400000.
    if (m_lastPress && m_lastPress->rowId == rowId && now - m_lastPress->micros <= kDoubleClickMs * 1000
        && QLineF(m_lastPress->at, at).length() <= kDoubleClickDistance) {
        // Forgotten at once, so a third quick press starts a new pair instead of making a second
        // double click.
        m_lastPress.reset();
        if (rowId == m_editingRowId)
            return false;
        startEdit(rowId, true);
        return true;
    }
    // A press that completes no pair becomes the first of the next one, even when it came too late
    // or on another row.
    m_lastPress = Press{rowId, now, at};
    return false;
}

QVariantList TaskDetailChecklistState::menuEntries(const QString &rowId) const
{
    const auto entry = [](const QString &value, const QString &label, bool danger) {
        return QVariantMap{
            {QStringLiteral("value"), value}, {QStringLiteral("label"), label}, {QStringLiteral("danger"), danger}};
    };
    QVariantList entries{entry(QStringLiteral("copy"), QStringLiteral("复制"), false),
                         entry(QStringLiteral("edit"), QStringLiteral("编辑文字"), false),
                         entry(QStringLiteral("camera"), QStringLiteral("拍照"), false),
                         entry(QStringLiteral("gallery"), QStringLiteral("相册 / 截图"), false)};
    const std::optional<ChecklistItem> item = shownItem(rowId);
    // Offered only while at least one linked attachment exists, the same test that detachImages
    // makes before it deletes.
    if (item && !linkedIds(*item).isEmpty())
        entries << entry(QStringLiteral("detach"), QStringLiteral("删除附件"), true);
    entries << entry(QStringLiteral("delete"), QStringLiteral("删除"), true);
    return entries;
}

void TaskDetailChecklistState::copyText(const QString &rowId)
{
    const std::optional<ChecklistItem> item = shownItem(rowId);
    if (!item)
        return;
    clipboard().setText(item->text());
    showToast(QStringLiteral("已复制该行文字"), kToastSuccessIcon);
}

void TaskDetailChecklistState::reorder(int from, int to)
{
    if (from == to || !providers())
        return;
    // The positions count shown rows. If b of a, b, c belongs to another stage, moving 0 to 1
    // concerns a and c, which only the ids can tell.
    const std::optional<QStringList> subset = shownIdsForReorder();
    edit(taskId(), [from, to, subset](const QList<ChecklistItem> &items) -> std::optional<QList<ChecklistItem>> {
        QList<ChecklistItem> moved = ChecklistItem::reorder(items, from, to, subset);
        // A move that leaves the order as it was returns no list, so there is no new one to store.
        if (moved == items)
            return std::nullopt;
        return moved;
    });
}

void TaskDetailChecklistState::setPasteFocus(const QString &target, bool focused)
{
    if (!providers())
        return;
    if (TaskDetailImportState *importer = TaskDetailImportState::forTask(providers(), taskId())) {
        // The importer gets this object along with the row id and may call on it later; the
        // destructor undoes this.
        if (focused)
            importer->setPasteTarget(target, this);
        else
            importer->clearPasteTarget(target);
    }
}

Clipboard &TaskDetailChecklistState::clipboard()
{
    // A clipboard already set is used as it is; otherwise one is made on first use and owned here.
    // The camera and the file picker below work the same way.
    if (!m_clipboard) {
        m_ownClipboard = std::make_unique<QtClipboard>();
        m_clipboard = m_ownClipboard.get();
    }
    return *m_clipboard;
}

ImagePicker &TaskDetailChecklistState::camera()
{
    if (!m_camera) {
        m_ownCamera = MediaModule::camera();
        m_camera = m_ownCamera.get();
    }
    return *m_camera;
}

// addImage passes this picker by reference to a step that finishes later, so it is kept as a
// member and not made for a single call.
FileOpenPicker &TaskDetailChecklistState::files()
{
    if (!m_files) {
        m_ownFiles = std::make_unique<QtFileOpenPicker>();
        m_files = m_ownFiles.get();
    }
    return *m_files;
}
