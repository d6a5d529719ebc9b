#include "pages/records/attachments/module_attachments_section_state.h"

#include "core/attachments/attachment_collection.h"
#include "core/attachments/attachment_pickers.h"
#include "core/db/app_database.h"
#include "core/db/attachment_file.h"
#include "core/db/task_dao.h"
#include "core/models/enums.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_detail_attachment_ops.h"
#include "providers/task_sheet_services.h"

#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <vector>

ModuleAttachmentsSectionState::ModuleAttachmentsSectionState(QObject *parent) : ModuleAttachmentBase(parent) {}

ModuleAttachmentsSectionState::~ModuleAttachmentsSectionState() = default;

void ModuleAttachmentsSectionState::setModuleItemId(qint64 id)
{
    if (id == m_moduleItemId)
        return;
    m_moduleItemId = id;
    emit recordChanged();
    follow();
}

QString ModuleAttachmentsSectionState::moduleName() const
{
    return m_module ? nameOf(*m_module) : QString();
}

void ModuleAttachmentsSectionState::setModuleName(const QString &name)
{
    const std::optional<WorkModule> module = enumFromName<WorkModule>(name);
    if (module == m_module)
        return;
    m_module = module;
    emit recordChanged();
}

void ModuleAttachmentsSectionState::setModule(WorkModule module)
{
    setModuleName(nameOf(module));
}

bool ModuleAttachmentsSectionState::trip() const
{
    return m_module == WorkModule::trip;
}

bool ModuleAttachmentsSectionState::meeting() const
{
    return m_module == WorkModule::meeting;
}

QString ModuleAttachmentsSectionState::title() const
{
    return trip() ? QStringLiteral("现场照片与附件") : QStringLiteral("附件");
}

QString ModuleAttachmentsSectionState::emptyHint() const
{
    return trip() ? QStringLiteral("暂无现场照片 · 点上方「现场拍照」或拍文件留档")
                  : QStringLiteral("暂无附件 · 拍照或导入文件挂到这条记录");
}

QString ModuleAttachmentsSectionState::addedToastText(bool tripRecord, const QString &source)
{
    if (tripRecord && source != QLatin1String("file"))
        return attachmentCollectionToastText(std::nullopt);
    const QString label = source == QLatin1String("camera")    ? QStringLiteral("拍照")
                          : source == QLatin1String("gallery") ? QStringLiteral("相册")
                                                               : QStringLiteral("文件");
    return QStringLiteral("已添加附件（") + label + QStringLiteral("）");
}

void ModuleAttachmentsSectionState::attached()
{
    // Pictures only on the service show while someone is signed in.
    connect(providers()->account().authStateProvider(), &AuthController::stateChanged, this,
            &ModuleAttachmentsSectionState::rebuild);
    follow();
}

void ModuleAttachmentsSectionState::follow()
{
    if (!providers())
        return;
    disconnect(m_connection);
    m_attachments = providers()->records().moduleAttachmentsProvider(m_moduleItemId);
    m_connection =
        connect(m_attachments.get(), &ProviderNotifier::changed, this, &ModuleAttachmentsSectionState::rebuild);
    rebuild();
}

void ModuleAttachmentsSectionState::rebuild()
{
    QList<AttachmentTileEntry> tiles;
    if (providers()) {
        if (const auto *attachments = m_attachments ? m_attachments->latest() : nullptr) {
            // Newest first; files added within the same second (one creation time) by id.
            std::vector<const Attachment *> rows;
            rows.reserve(attachments->size());
            for (const Attachment &attachment : *attachments)
                rows.push_back(&attachment);
            std::stable_sort(rows.begin(), rows.end(), [](const Attachment *a, const Attachment *b) {
                return a->createdAt() != b->createdAt() ? a->createdAt() > b->createdAt() : a->id() > b->id();
            });
            tiles.reserve(qsizetype(rows.size()));
            for (const Attachment *row : rows) {
                const Attachment &attachment = *row;
                tiles.append({attachment.id(), attachment.name(), attachment.isImage(),
                              providers()->account().attachmentPictureUrl(attachment)});
            }
        }
    }
    m_model.setTiles(tiles);
    emit changed();
}

void ModuleAttachmentsSectionState::pick(const QString &source)
{
    if (!providers() || m_moduleItemId <= 0)
        return;
    ProviderContainer *container = providers();
    const qint64 recordId = m_moduleItemId;
    const bool tripRecord = trip();
    QPointer<ModuleAttachmentsSectionState> self(this);
    const auto fail = [self](const QString &error) {
        if (self)
            self->showToast(QStringLiteral("添加失败：") + error, kToastErrorIcon);
    };
    settleFuture(
        pickAttachmentFile(source, camera(), files(), container->foundation().clock()), this,
        [self, container, recordId, tripRecord, source, fail](const std::optional<PickedFile> &file) {
            if (!file)
                return;
            AttachmentDraft draft;
            try {
                draft = importAttachmentBytes(file->bytes, file->name, std::nullopt, recordId, {},
                                              defaultAttachmentStore());
            } catch (const std::exception &e) {
                fail(QString::fromUtf8(e.what()));
                return;
            }
            QPointer<ProviderContainer> containerRef(container);
            // The row stands whether or not the card is still shown; its upload is not awaited.
            QFuture<qint64> saved =
                insertAttachmentDraft(*container, draft).then(container, [containerRef](qint64 attachmentId) {
                    if (containerRef)
                        offerAttachmentForUpload(*containerRef, attachmentId);
                    return attachmentId;
                });
            settleFuture(
                saved, self.data(),
                [self, tripRecord, source](qint64) {
                    self->showToast(addedToastText(tripRecord, source), kToastSuccessIcon);
                },
                fail);
        },
        fail);
}

void ModuleAttachmentsSectionState::recognizeText()
{
    showToast(QStringLiteral("当前平台不支持文字识别"), kToastInfoIcon);
}

QString ModuleAttachmentsSectionState::attachmentName(qint64 attachmentId) const
{
    for (const AttachmentTileEntry &tile : m_model.tiles()) {
        if (tile.id == attachmentId)
            return tile.name;
    }
    return QString();
}

QString ModuleAttachmentsSectionState::deletePrompt(double attachmentId) const
{
    return QStringLiteral("删除「") + attachmentName(qint64(attachmentId)) + QStringLiteral("」？文件本体将一并移除。");
}

void ModuleAttachmentsSectionState::deleteAttachment(double attachmentId)
{
    if (!providers())
        return;
    AppDatabase *db = &providers()->foundation().dbProvider();
    const qint64 id = qint64(attachmentId);
    QPointer<ModuleAttachmentsSectionState> self(this);
    QFuture<void> deleted =
        db->taskDao()
            .getAttachment(id)
            .then(db,
                  [db, id](const std::optional<Attachment> &row) {
                      if (!row)
                          return QtFuture::makeReadyFuture();
                      const QString path = row->path();
                      return db->taskDao().deleteAttachment(id).then(db, [path] { deleteAttachmentFile(path); });
                  })
            .unwrap();
    settleFuture(
        deleted, this, [] {},
        [self](const QString &error) {
            if (self)
                self->showToast(QStringLiteral("删除失败：") + error, kToastErrorIcon);
        });
}
