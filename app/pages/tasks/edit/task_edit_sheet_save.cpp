// The save of the task edit sheet and the files it holds until then.
#include "pages/tasks/edit/task_edit_sheet_state.h"

#include "core/db/attachment_file.h"
#include "core/db/task_dao.h"
#include "core/attachments/attachment_pickers.h"
#include "core/attachments/attachment_upload_service.h"
#include "core/devices/external_attachment_importer.h"
#include "core/custom_fields/task_field_store.h"
#include "core/custom_fields/task_fields.h"
#include "core/custom_fields/task_fields_cache.h"
#include "core/rules/work_categories.h"
#include "core/platform/device_error.h"
#include "pages/tasks/categories/category_rules_notifier.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"
#include "providers/dao_adapters.h"

namespace {

// Removes the first entry equal to the draft. A missing entry is normal and ignored: the user can
// take a photo or file off the sheet while its row is being written, and indexOf() then gives -1.
void removeDraft(QList<AttachmentDraft> &list, const AttachmentDraft &draft)
{
    const qsizetype at = list.indexOf(draft);
    if (at >= 0)
        list.removeAt(at);
}

}  // namespace

// One attempt at saving. It runs on the services object, which outlives the sheet, so that
// a save goes on when the sheet is closed meanwhile; it reports to the sheet while the sheet
// exists.
struct TaskEditSheetState::SaveRun : std::enable_shared_from_this<SaveRun>
{
    // Both pointers turn null when their object is destroyed. The sheet may go in the middle of a
    // save, so the steps test it before touching its lists.
    QPointer<TaskEditSheetState> sheet;
    QPointer<TaskSheetServices> services;
    // Shared with the sheet, not copied: a second attempt after a failure gets the same object and
    // so continues from the task id and the counts the first one reached.
    std::shared_ptr<SaveProgress> progress;
    bool isEdit = false;
    // The row the later steps write to. For a new task start() fills it in once the insert has
    // returned an id.
    qint64 taskId = 0;
    TasksCompanion columns;
    TaskFieldValues fields;
    // Working copies of the sheet's lists, taken in save(). They shrink as rows are written, so
    // after a failure they hold just what is still unwritten.
    QList<AttachmentDraft> photos;
    QList<ExternalDroppedFile> dropped;
    QList<AttachmentDraft> picked;

    TaskDao &dao() const { return services->parts().db.taskDao(); }
    // Stricter than testing the pointer: a closed sheet can still exist, and then its lists may be
    // updated but no toast or signal is due.
    bool sheetOpen() const { return sheet && sheet->m_open; }

    // Runs the save as a chain in which each step starts the next from its callback: task row,
    // custom fields, site photos, dropped files, picked files, finish(). An error in any awaited
    // step ends the chain in fail().
    void start()
    {
        // save() drops its own pointer as soon as start() returns. The copies held by the
        // callbacks are what keeps the run alive between steps.
        auto self = shared_from_this();
        // Decides between update and insert. An edit has its id; a new task has one here only if
        // an earlier attempt got as far as inserting the row. With createdTaskId 42 the retry
        // updates row 42 instead of creating a second task.
        const qint64 existing = isEdit ? taskId : progress->createdTaskId;
        if (existing > 0) {
            settleFuture(
                dao().updateTaskFields(existing, columns), services,
                [self, existing](bool written) {
                    // The update reports false when it wrote no row. Going on would attach fields
                    // and files to a task that is not there.
                    if (!written)
                        return self->fail(QStringLiteral("任务已不存在"));
                    self->taskId = existing;
                    self->saveFields();
                },
                [self](const QString &error) { self->fail(error); });
            return;
        }
        settleFuture(
            dao().insertTask(columns), services,
            [self](qint64 id) {
                self->taskId = id;
                // Recorded before the fields and files are tried, because a failure in any of
                // those must find the id on the next attempt.
                self->progress->createdTaskId = id;
                self->saveFields();
            },
            [self](const QString &error) { self->fail(error); });
    }

    // Comes after the task row because the values are stored under the task's id, here in its text
    // form.
    void saveFields()
    {
        auto self = shared_from_this();
        const QString id = QString::number(taskId);
        settleFuture(
            saveTaskCustomFields(services->parts().db, id, fields), services,
            [self, id](const TaskFieldValues &stored) {
                // The cache takes the values the store handed back, not the ones submitted, so it
                // matches what was stored.
                self->services->parts().fieldsCache.setTask(id, stored);
                self->insertNextHeld(true);
            },
            [self](const QString &error) { self->fail(error); });
    }

    // Inserts the held site photos (photos = true), then the picked files, one by one; each
    // leaves the sheet's list as soon as its row exists.
    void insertNextHeld(bool photosStep)
    {
        // One function serves both lists. When the photos run out it moves on to the dropped
        // files, whose import calls back with photosStep = false; when the picked files run out
        // the save is complete.
        QList<AttachmentDraft> &list = photosStep ? photos : picked;
        if (list.isEmpty()) {
            if (photosStep)
                importDropped();
            else
                finish();
            return;
        }
        // The task id is set on a copy. The entry left in the list stays equal to the sheet's own
        // entry, which removeDraft() needs to find it.
        AttachmentDraft draft = list.first();
        draft.taskId = taskId;
        auto self = shared_from_this();
        settleFuture(
            TaskDaoAttachmentRows(services->parts().db).insertAttachment(draft), services,
            [self, photosStep](qint64 attachmentId) {
                QList<AttachmentDraft> &held = photosStep ? self->photos : self->picked;
                // Taken off only now that the row exists. Had the insert failed, the draft would
                // still head the list and stay on the sheet for the next attempt.
                const AttachmentDraft done = held.takeFirst();
                if (self->sheet)
                    removeDraft(photosStep ? self->sheet->m_stagedOutdoorPhotos : self->sheet->m_pendingPicked, done);
                (photosStep ? self->progress->photos : self->progress->files) += 1;
                self->offerForUpload(attachmentId);
                self->insertNextHeld(photosStep);
            },
            [self](const QString &error) { self->fail(error); });
    }

    void offerForUpload(qint64 attachmentId)
    {
        // Started without waiting: the task is saved whatever the upload does.
        TaskDaoAttachmentRows(services->parts().db).offerForUpload(attachmentId, services->parts().upload);
    }

    // Hands over the dropped files in one call, unlike the drafts, which go one at a time. With
    // none held it passes straight on to the picked files.
    void importDropped()
    {
        if (dropped.isEmpty())
            return insertNextHeld(false);
        auto self = shared_from_this();
        settleFuture(
            services->parts().importer.importFiles(dropped, taskId), services,
            [self](const ExternalImportOutcome &outcome) {
                // The outcome's own count is added, not the size of the list, since the toast
                // should report what was imported.
                self->progress->files += outcome.imported;
                self->dropped.clear();
                if (self->sheet)
                    self->sheet->m_pendingDropped.clear();
                self->insertNextHeld(false);
            },
            [self](const QString &error) { self->fail(error); });
    }

    // Reached when the held lists are empty. If the sheet was closed meanwhile there is nobody to
    // tell, and the written rows simply stand.
    void finish()
    {
        if (!sheetOpen())
            return;
        TaskEditSheetState *state = sheet;
        // The counts come from the shared progress, so files written by an earlier failed attempt
        // are included: 2 photos then and 1 now are reported as 3. An edit passes no rule
        // category.
        const QString message = taskSavedMessage(isEdit, isEdit ? std::nullopt : progress->ruleCategory,
                                                 progress->photos, progress->files, taskId);
        // m_saving is still set at this point, so close() does not delete held copies. The files
        // of the inserted drafts now belong to their attachment rows.
        state->close();
        emit state->saved();
        services->toast(message, kToastSuccessIcon);
    }

    // The write failed: the sheet stays open with what is not yet written and may save again;
    // what was written (the task, inserted files) is remembered, never written twice.
    void fail(const QString &error)
    {
        // Clearing the flag is what lets save() run again; it refuses while the flag is set.
        if (sheet) {
            sheet->m_saving = false;
            sheet->changed();
        }
        if (sheetOpen()) {
            services->toast(QStringLiteral("保存失败：") + error, kToastErrorIcon);
            return;
        }
        // Closed meanwhile: nothing will retry, so the copies still held go.
        for (const AttachmentDraft &draft : photos + picked) {
            if (!draft.path.isEmpty())
                deleteAttachmentFile(draft.path);
        }
        // Empties the sheet's lists as well. close() left them alone because the save was still
        // under way.
        if (sheet)
            sheet->deleteHeldCopies();
    }
};

// Returns the category a keyword rule gives for the title, or nothing if the current one must
// stand: when editing, when the user or the opener chose a category, or when there are no rules.
std::optional<QString> TaskEditSheetState::autoCategoryIfUntouched(const QString &title) const
{
    if (isEdit() || m_categoryTouched)
        return std::nullopt;
    const QList<CategoryRule> &rules = m_services->parts().rules.state();
    if (rules.isEmpty())
        return std::nullopt;
    return matchKeywordRule({title, rules, m_categoryOptions});
}

// Builds the columns for both ways of writing. An update gets the form's values and a new
// updatedAt, while a first insert starts from a full new row and copies the form's values over it.
TasksCompanion TaskEditSheetState::editedColumns(const QString &name, const QDateTime &now) const
{
    TasksCompanion columns{.name = name,
                           .category = m_category,
                           .deadline = m_deadline,
                           .partners = PartnerUnit::listToJson(m_units),
                           .checklist = ChecklistItem::listToJson(m_checklist),
                           .remark = m_remark.trimmed(),
                           .department = ColumnValue<QString>(m_department),
                           .repeatRule = ColumnValue<QString>(m_repeatRule)};
    // Must agree with the choice in SaveRun::start(): a task that an earlier attempt created is
    // updated, so it gets the update form even though the sheet is not in edit mode.
    if (isEdit() || m_progress->createdTaskId > 0) {
        columns.updatedAt = now;
        return columns;
    }
    // The factory supplies what the form has no input for, such as source, status and priority. A
    // form column added above must also be copied below, or new tasks would lose it.
    TasksCompanion row =
        TasksCompanion::insert(name, TaskSource::other, now, m_deadline, TaskStatus::progress, TaskPriority::mid);
    row.category = columns.category;
    row.partners = columns.partners;
    row.checklist = columns.checklist;
    row.remark = columns.remark;
    row.department = columns.department;
    row.repeatRule = columns.repeatRule;
    row.progress = 0;
    return row;
}

// Checks the form, settles the category and copies everything the write needs into a SaveRun.
// Later typing in the sheet does not change what this attempt writes.
void TaskEditSheetState::save()
{
    // m_saving stops a second tap from starting a parallel save. m_ready is false while an edited
    // task is not loaded, when saving would overwrite its row with default values.
    if (m_saving || !m_open || !m_services || !m_ready)
        return;
    const QString name = m_name.trimmed();
    if (name.isEmpty()) {
        m_services->toast(QStringLiteral("请填写任务名称"), kToastErrorIcon);
        return;
    }
    m_saving = true;
    changed();
    const QDateTime now = m_services->parts().clock.now();
    // Must precede editedColumns() and the collection of the fields, as both read m_category.
    // m_categoryTouched stays false, so another attempt after a failure matches the title again.
    if (const std::optional<QString> automatic = autoCategoryIfUntouched(name)) {
        m_category = *automatic;
        m_progress->ruleCategory = automatic;
        ensureFieldInputs(m_category);
        changed();
    }

    auto run = std::make_shared<SaveRun>();
    run->sheet = this;
    run->services = m_services;
    run->progress = m_progress;
    run->isEdit = isEdit();
    run->taskId = m_taskId;
    run->columns = editedColumns(name, now);
    // Collects the fields of the final category alone. Text typed under a category that was then
    // left stays in m_fieldValues but is not written.
    for (const QString &label : taskFieldKeysFor(m_category))
        run->fields.set(label, m_fieldValues.value(label));
    run->photos = m_stagedOutdoorPhotos;
    run->dropped = m_pendingDropped;
    run->picked = m_pendingPicked;
    run->start();
}

// ---- Held files -----------------------------------------------------------------------------

void TaskEditSheetState::pickAttachment(const QString &source, std::function<void(const AttachmentDraft &)> take,
                                        const QString &failurePrefix, std::function<void()> done)
{
    // Shared by the file and photo pickers. A successful pick calls take and then done; a
    // cancelled or failed one calls done alone. The result is bound to the services, so it is
    // handled even if the sheet is gone by then.
    const TaskSheetServices::Parts &parts = m_services->parts();
    QPointer<TaskEditSheetState> self(this);
    settleFuture(
        pickAttachmentFile(source, parts.camera, parts.files, parts.clock), m_services,
        [self, take, failurePrefix, done](const std::optional<PickedFile> &file) {
            if (file) {
                AttachmentDraft draft;
                // The import can throw. Caught here, it becomes a toast and done still runs, so
                // the caller can end its busy state.
                try {
                    draft = importAttachmentBytes(file->bytes, file->name, std::nullopt, std::nullopt, {},
                                                  defaultAttachmentStore());
                } catch (const std::exception &e) {
                    if (self && self->m_open && self->m_services)
                        self->m_services->toast(failurePrefix + QString::fromUtf8(e.what()), kToastErrorIcon);
                    if (self)
                        done();
                    return;
                }
                // The import has already made a file. With the sheet closed no list will own it,
                // so it is deleted here.
                if (!self || !self->m_open) {
                    if (!draft.path.isEmpty())
                        deleteAttachmentFile(draft.path);
                    return;
                }
                take(draft);
            }
            if (self)
                done();
        },
        [self, failurePrefix, done](const QString &error) {
            if (self && self->m_open && self->m_services)
                self->m_services->toast(failurePrefix + error, kToastErrorIcon);
            if (self)
                done();
        });
}

void TaskEditSheetState::pickPendingFile()
{
    // Capturing this below is sound because pickAttachment() calls take and done only after
    // checking that the sheet still exists.
    if (!m_open || !m_services)
        return;
    pickAttachment(
        QStringLiteral("file"),
        [this](const AttachmentDraft &draft) {
            m_pendingPicked.append(draft);
            changed();
        },
        QStringLiteral("添加附件失败："), [] {});
}

void TaskEditSheetState::pickStagedOutdoorPhoto(const QString &source)
{
    if (!m_open || !m_services || m_pickingOutdoorPhoto)
        return;
    // Set before the picker starts, so a second tap returns at the guard above until done clears
    // the flag.
    m_pickingOutdoorPhoto = true;
    changed();
    pickAttachment(
        source,
        [this](const AttachmentDraft &draft) {
            m_stagedOutdoorPhotos.append(draft);
            changed();
        },
        QStringLiteral("添加照片失败："),
        [this] {
            if (!m_open)
                return;
            m_pickingOutdoorPhoto = false;
            changed();
        });
}

// Drops the entry and the sheet's own copy of the file, since no attachment row refers to it yet.
void TaskEditSheetState::removePendingPicked(int index)
{
    if (index < 0 || index >= m_pendingPicked.size())
        return;
    const AttachmentDraft draft = m_pendingPicked.takeAt(index);
    if (!draft.path.isEmpty())
        deleteAttachmentFile(draft.path);
    changed();
}

void TaskEditSheetState::removeStagedOutdoorPhoto(int index)
{
    if (index < 0 || index >= m_stagedOutdoorPhotos.size())
        return;
    const AttachmentDraft draft = m_stagedOutdoorPhotos.takeAt(index);
    if (!draft.path.isEmpty())
        deleteAttachmentFile(draft.path);
    changed();
}

// No file is deleted, unlike with the two lists above: a dropped entry is imported only during a
// save, so there is no copy to remove.
void TaskEditSheetState::removePendingDropped(int index)
{
    if (index < 0 || index >= m_pendingDropped.size())
        return;
    m_pendingDropped.removeAt(index);
    changed();
}

// Screens each drop by itself, without counting the files already held. A drop with unreadable
// paths alone still gets through, so that the toast can say why nothing was added.
void TaskEditSheetState::stageExternalFiles(const QList<ExternalDroppedFile> &files, int unreadable)
{
    if ((files.isEmpty() && unreadable <= 0) || !m_open || !m_services)
        return;
    const DroppedBatch batch = screenDroppedBatch(files, unreadable);
    m_pendingDropped += batch.accepted;
    changed();
    m_services->toast(batch.message, batch.anyAccepted ? kToastSuccessIcon : kToastInfoIcon);
}

void TaskEditSheetState::onExternalInput(const ExternalInputEvent &event)
{
    if (!m_open)
        return;
    // Hover events carry no files to stage. They may repeat while the pointer moves, so changed()
    // is sent just when the state flips.
    if (event.kind == ExternalInputEventKind::dropHover) {
        if (event.hovering != m_dropHover) {
            m_dropHover = event.hovering;
            changed();
        }
        return;
    }
    stageExternalFiles(event.files, event.unreadable);
}

// Keeps the order of the list and includes empty paths, so a position here is also the index
// removeStagedOutdoorPhoto() expects.
QStringList TaskEditSheetState::stagedPhotoPaths() const
{
    QStringList paths;
    for (const AttachmentDraft &draft : m_stagedOutdoorPhotos)
        paths << draft.path;
    return paths;
}

// Photos already staged keep the section visible after a switch to another category; hidden, they
// would still be saved with the task.
bool TaskEditSheetState::showOutdoor() const
{
    return isOutdoorCategory(m_category) || !m_stagedOutdoorPhotos.isEmpty();
}

// Lists dropped files first, then picked ones. With 2 dropped and 1 picked, the picked file is the
// third chip but has index 0 for removePendingPicked(); the "dropped" flag tells which list a chip
// belongs to.
QVariantList TaskEditSheetState::heldFileChips() const
{
    QVariantList chips;
    for (const ExternalDroppedFile &file : m_pendingDropped)
        chips.append(QVariantMap{{QStringLiteral("name"), file.name},
                                 {QStringLiteral("size"), formatAttachmentBytes(file.size)},
                                 {QStringLiteral("dropped"), true}});
    for (const AttachmentDraft &draft : m_pendingPicked)
        chips.append(QVariantMap{{QStringLiteral("name"), draft.name.isEmpty() ? QStringLiteral("附件") : draft.name},
                                 {QStringLiteral("size"), QString()},
                                 {QStringLiteral("dropped"), false}});
    return chips;
}
