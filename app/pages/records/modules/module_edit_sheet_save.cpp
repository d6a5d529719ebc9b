// The save of the module edit sheet and the staged photos it attaches.
#include "pages/records/modules/module_edit_sheet_state.h"

#include "core/attachments/attachment_collection.h"
#include "core/attachments/attachment_upload_service.h"
#include "core/db/app_database.h"
#include "core/db/attachment_file.h"
#include "core/db/attachments_table.h"
#include "core/db/task_dao.h"
#include "core/records/module_form.h"
#include "core/sync/attachment_uploader.h"
#include "providers/dao_adapters.h"
#include "providers/outdoor_photo_staging.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"

#include <QPromise>

namespace {

// One row after another; the promise ends after the last row or at the first failure.
struct AttachChain : std::enable_shared_from_this<AttachChain>
{
    QPointer<AppDatabase> db;
    qint64 recordId = 0;
    QList<AttachmentDraft> rows;
    std::function<void(const Attachment &)> onSaved;
    StepPromise promise;
    int next = 0;

    void step()
    {
        if (!db)
            return promise.fail(QStringLiteral("数据库已关闭"));
        if (next >= rows.size())
            return promise.finish();
        AttachmentDraft row = rows[next];
        row.moduleItemId = recordId;
        auto self = shared_from_this();
        settleFuture(
            TaskDaoAttachmentRows(*db).insertAttachment(row), db.data(),
            [self](qint64 id) {
                settleFuture(
                    self->db->taskDao().getAttachment(id), self->db.data(),
                    [self](const std::optional<Attachment> &saved) {
                        ++self->next;
                        if (saved && self->onSaved)
                            self->onSaved(*saved);
                        self->step();
                    },
                    [self](const QString &error) { self->promise.fail(error); });
            },
            [self](const QString &error) { self->promise.fail(error); });
    }
};

}  // namespace

QFuture<void> attachStagedModulePhotos(AppDatabase &db, qint64 recordId, const QList<AttachmentDraft> &rows,
                                       std::function<void(const Attachment &)> onSaved)
{
    auto chain = std::make_shared<AttachChain>();
    chain->db = &db;
    chain->recordId = recordId;
    chain->rows = rows;
    chain->onSaved = std::move(onSaved);
    QFuture<void> done = chain->promise.future();
    chain->step();
    return done;
}

// One attempt at saving. It runs on the provider container, which outlives the sheet, so that
// a save goes on when the sheet is closed meanwhile; it reports to the sheet while it is open.
struct ModuleEditSheetState::SaveRun : std::enable_shared_from_this<SaveRun>
{
    QPointer<ModuleEditSheetState> sheet;
    QPointer<ProviderContainer> providers;
    WorkModule module = WorkModule::meeting;
    QString moduleTitle;
    bool isEdit = false;
    // The row to update: the record edited, or the one an earlier attempt created.
    std::optional<ModuleItem> base;
    QString title;
    QDateTime date;
    QString detail;
    QDateTime now;
    QList<AttachmentDraft> photos;
    int attached = 0;
    qint64 recordId = 0;

    TaskDao &dao() const { return providers->foundation().dbProvider().taskDao(); }
    bool sheetOpen() const { return sheet && sheet->m_open; }

    void start()
    {
        auto self = shared_from_this();
        if (base) {
            const ModuleItem row =
                base->copyWith(ModuleItemsCompanion{.title = title, .date = date, .detail = detail, .updatedAt = now});
            settleFuture(
                dao().updateModuleItem(row), providers.data(),
                [self, row](bool written) {
                    if (!written)
                        return self->fail(QStringLiteral("记录不存在"));
                    self->recordId = row.id();
                    self->attachPhotos();
                },
                [self](const QString &error) { self->fail(error); });
            return;
        }
        ModuleItemsCompanion row = ModuleItemsCompanion::insert(module, title, date, TaskStatus::progress);
        row.detail = detail;
        settleFuture(
            dao().insertModuleItem(row), providers.data(),
            [self](qint64 id) {
                self->recordId = id;
                // A retry after a later step failed must update this record, not add another.
                settleFuture(
                    self->dao().getModuleItem(id), self->providers.data(),
                    [self](const std::optional<ModuleItem> &created) {
                        if (self->sheet)
                            self->sheet->m_created = created;
                        self->attachPhotos();
                    },
                    [self](const QString &) { self->attachPhotos(); });
            },
            [self](const QString &error) { self->fail(error); });
    }

    void attachPhotos()
    {
        if (photos.isEmpty())
            return finish();
        auto self = shared_from_this();
        QPointer<ProviderContainer> container = providers;
        settleFuture(
            attachStagedModulePhotos(providers->foundation().dbProvider(), recordId, photos,
                                     [self, container](const Attachment &saved) {
                                         ++self->attached;
                                         // Started without waiting: the record is saved whatever the upload does.
                                         if (container)
                                             container->sync().attachmentUploadProvider().onAttachmentSaved(saved);
                                     }),
            providers.data(), [self] { self->finish(); }, [self](const QString &error) { self->fail(error); });
    }

    void finish()
    {
        if (!sheet)
            return;
        ModuleEditSheetState *state = sheet;
        state->m_saving = false;
        if (!sheetOpen())
            return;
        QString message = moduleTitle + (isEdit ? QStringLiteral("记录已更新") : QStringLiteral("记录已创建"));
        if (attached > 0)
            message +=
                QStringLiteral(" · %1 张现场照片 · ").arg(attached) + attachmentCollectionToastText(std::nullopt);
        state->m_open = false;
        emit state->saved();
        emit state->toastRequested(message, kToastSuccessIcon);
    }

    // The write failed: the sheet stays open with its values and may save again. The photos
    // not yet attached go back to the form (or, with the sheet gone, their files go).
    void fail(const QString &error)
    {
        const QList<AttachmentDraft> left = photos.mid(attached);
        if (sheetOpen() && sheet->m_staged) {
            for (const AttachmentDraft &row : left)
                sheet->m_staged->append(row);
        } else {
            for (const AttachmentDraft &row : left) {
                if (!row.path.isEmpty())
                    deleteAttachmentFile(row.path);
            }
        }
        if (!sheet)
            return;
        sheet->m_saving = false;
        sheet->changed();
        if (sheetOpen())
            emit sheet->toastRequested(QStringLiteral("保存失败：") + error, kToastErrorIcon);
    }
};

void ModuleEditSheetState::save()
{
    if (m_saving || !m_open || !m_ready || !m_providers)
        return;
    const ModuleValues current = values();
    const QHash<QString, QString> problems = validateModuleForm(schema(), current);
    m_errors = problems;
    m_errorRooms = problems;
    if (!problems.isEmpty()) {
        changed();
        return;
    }
    m_saving = true;
    changed();

    auto run = std::make_shared<SaveRun>();
    run->sheet = this;
    run->providers = m_providers;
    run->module = m_module;
    run->moduleTitle = schema().moduleTitle;
    run->isEdit = isEdit();
    run->base = m_existing ? m_existing : m_created;
    run->now = now();
    run->title = current.value(QStringLiteral("title"));
    run->date = parseModuleDateColumn(schema(), current, run->now);
    run->detail = moduleDetailText(schema(), current);
    if (m_staged)
        run->photos = m_staged->takeRows();
    run->start();
}
