#include "pages/cabinet/phone/cabinet_view_state.h"

#include "core/attachments/attachment_draft.h"
#include "core/db/app_database.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_dao.h"
#include "core/db/folder_tree.h"
#include "core/devices/recordings.h"
#include "core/devices/share_in_controller.h"
#include "core/devices/share_in_store.h"
#include "core/files/cabinet_due.h"
#include "core/files/cabinet_folders.h"
#include "core/files/cabinet_order.h"
#include "core/utils/date_utils.h"
#include "design_system/app_toast.h"
#include "pages/cabinet/phone/cabinet_phone_texts.h"
#include "pages/cabinet/phone/cabinet_view_choices.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_detail_attachment_ops.h"
#include "providers/task_sheet_services.h"

#include <QVariantMap>

namespace {

// Group heads of the due card carry these ids, below every file id.
constexpr qint64 kOverdueHeadId = -1;
constexpr qint64 kSoonHeadId = -2;

}  // namespace

CabinetViewState::CabinetViewState(QObject *parent) : QObject(parent), m_files(this), m_starred(this), m_due(this) {}

CabinetViewState::~CabinetViewState() = default;

void CabinetViewState::componentComplete()
{
    if (!m_providers) {
        if (ProviderContainer *providers = installedProviders(this))
            attach(*providers);
    }
}

void CabinetViewState::setToast(AppToast *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    emit toastChanged();
}

void CabinetViewState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    const auto update = [this] { rebuild(); };
    connect(&providers.cabinet().foldersProvider(), &ProviderNotifier::changed, this, update);
    connect(&providers.cabinet().cabinetFilesProvider(), &ProviderNotifier::changed, this, update);
    // The due badges of the rows count from today (the due groups follow through their provider).
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this, update);
    connect(&CabinetViewChoices::of(providers).fmCurrentFolderProvider(), &ProviderNotifier::changed, this, [this] {
        watchFolderFiles();
        emit folderChanged();
    });
    connect(&CabinetViewChoices::of(providers).fmRecordsSortProvider(), &ProviderNotifier::changed, this, [this] {
        emit sortChanged();
        rebuild();
    });
    connect(&CabinetViewChoices::of(providers).fmRecordsSearchProvider(), &ProviderNotifier::changed, this, [this] {
        emit searchChanged();
        rebuild();
    });
    const auto stars = [this] { rebuildStarsAndDue(); };
    connect(&providers.cabinet().starredCabinetFilesProvider(), &ProviderNotifier::changed, this, stars);
    connect(&providers.cabinet().dueCabinetFilesProvider(), &ProviderNotifier::changed, this, stars);
    connect(&providers.devices().shareInProvider(), &ShareInController::itemsChanged, this, [this] {
        rebuildStaging();
        rebuild();
    });
    rebuildStaging();
    rebuildStarsAndDue();
    watchFolderFiles();
}

void CabinetViewState::watchFolderFiles()
{
    if (!m_providers)
        return;
    disconnect(m_folderFilesLink);
    m_folderFiles = m_providers->cabinet().folderFilesProvider(currentFolderId());
    m_folderFilesLink = connect(m_folderFiles.get(), &ProviderNotifier::changed, this, [this] { rebuild(); });
    rebuild();
}

QString CabinetViewState::currentFolderId() const
{
    return m_providers ? CabinetViewChoices::of(*m_providers).fmCurrentFolderProvider().value()
                       : QString::fromLatin1(kCabinetRootId);
}

QString CabinetViewState::searchText() const
{
    return m_providers ? CabinetViewChoices::of(*m_providers).fmRecordsSearchProvider().value() : QString();
}

void CabinetViewState::setSearchText(const QString &text)
{
    if (m_providers)
        CabinetViewChoices::of(*m_providers).fmRecordsSearchProvider().set(text);
}

QString CabinetViewState::sortName() const
{
    return nameOf(m_providers ? CabinetViewChoices::of(*m_providers).fmRecordsSortProvider().value()
                              : FmSortMode::name);
}

QString CabinetViewState::sortLabel() const
{
    return labelOf(m_providers ? CabinetViewChoices::of(*m_providers).fmRecordsSortProvider().value()
                               : FmSortMode::name);
}

QVariantList CabinetViewState::sortOptions() const
{
    const FmSortMode current =
        m_providers ? CabinetViewChoices::of(*m_providers).fmRecordsSortProvider().value() : FmSortMode::name;
    QVariantList options;
    for (FmSortMode mode : EnumValues<FmSortMode>::all) {
        options.append(QVariantMap{
            {QStringLiteral("name"), nameOf(mode)},
            {QStringLiteral("label"), mode == FmSortMode::date ? QStringLiteral("日期（新 → 旧）") : labelOf(mode)},
            {QStringLiteral("current"), mode == current}});
    }
    return options;
}

void CabinetViewState::setSort(const QString &name)
{
    if (const std::optional<FmSortMode> mode = fmSortModeFromName(name); mode && m_providers)
        CabinetViewChoices::of(*m_providers).fmRecordsSortProvider().set(*mode);
}

void CabinetViewState::openFolder(const QString &folderId)
{
    if (m_providers && !folderId.isEmpty())
        CabinetViewChoices::of(*m_providers).fmCurrentFolderProvider().set(folderId);
}

QString CabinetViewState::filesTitle() const
{
    return (searching() ? QStringLiteral("📄 搜索结果（%1）") : QStringLiteral("📄 文件（%1）")).arg(m_files.rowCount());
}

QString CabinetViewState::searchEmptyText() const
{
    return QStringLiteral("未找到与「") + searchText() + QStringLiteral("」相关的文件");
}

QString CabinetViewState::subfoldersTitle() const
{
    return QStringLiteral("📁 子文件夹（%1）").arg(m_subfolders.size());
}

QString CabinetViewState::stagingTitle() const
{
    return QStringLiteral("📥 待分配（%1）· 微信/系统分享件").arg(m_staging.size());
}

QString CabinetViewState::emptyTitle() const
{
    if (!m_providers)
        return QString();
    for (const Folder &folder : m_providers->cabinet().foldersProvider().valueOrEmpty()) {
        if (folder.id() != QString::fromLatin1(kCabinetRootId))
            return QStringLiteral("此文件夹暂无内容");
    }
    return QStringLiteral("文件柜还是空的");
}

QString CabinetViewState::emptyHint() const
{
    return emptyTitle() == QStringLiteral("文件柜还是空的")
               ? QStringLiteral("长按文件夹可新建子文件夹；右上 + 添加")
               : QStringLiteral("用「＋ 添加」收录文件，或长按上方文件夹名新建子文件夹");
}

bool CabinetViewState::leaveMissingFolder(const QHash<QString, Folder> &byId)
{
    const QString current = currentFolderId();
    // Only a loaded folder list tells that a folder is gone.
    if (!m_providers->cabinet().foldersProvider().hasValue() || current == QLatin1String(kCabinetRootId)
        || byId.contains(current))
        return false;
    QString target = QString::fromLatin1(kCabinetRootId);
    if (!m_openPath.isEmpty() && m_openPath.constLast() == current) {
        for (qsizetype i = m_openPath.size() - 2; i >= 0; --i) {
            if (byId.contains(m_openPath[i])) {
                target = m_openPath[i];
                break;
            }
        }
    }
    m_openPath.clear();
    CabinetViewChoices::of(*m_providers).fmCurrentFolderProvider().set(target);
    return true;
}

void CabinetViewState::rebuild()
{
    if (!m_providers)
        return;
    const QDateTime now = m_providers->foundation().nowProvider();
    const std::vector<Folder> &folders = m_providers->cabinet().foldersProvider().valueOrEmpty();
    const QString current = currentFolderId();
    const FmSortMode sort = CabinetViewChoices::of(*m_providers).fmRecordsSortProvider().value();

    // The breadcrumb: the path's names, or the root's name alone.
    const QHash<QString, Folder> byId = indexFoldersById(folders);
    if (leaveMissingFolder(byId))
        return;  // The new folder's watch rebuilds.
    QStringList names;
    QStringList ids;
    for (const Folder &folder : pathChainOf(current, byId)) {
        names.append(folder.name());
        ids.append(folder.id());
    }
    if (!ids.isEmpty())
        m_openPath = ids;
    const QString breadcrumb = names.isEmpty() ? cabinetRootName(byId) : names.join(QStringLiteral(" / "));
    const bool breadcrumbChanged = breadcrumb != m_breadcrumb;
    m_breadcrumb = breadcrumb;

    // The subfolder chips of the current folder.
    m_subfolders.clear();
    const std::vector<FolderNode> forest = buildFolderForest(folders);
    if (const FolderNode *node = findFolderNode(forest, current)) {
        for (const FolderNode *child : fmSortFolderNodesRedFirst(node->children)) {
            m_subfolders.append(QVariantMap{{QStringLiteral("id"), child->folder.id()},
                                            {QStringLiteral("name"), child->folder.name()},
                                            {QStringLiteral("red"), child->folder.redFlag()}});
        }
    }

    QList<CabinetRow> lines;
    if (searching()) {
        const std::vector<Attachment> found = sortCabinetFiles(
            filterFilesByName(m_providers->cabinet().cabinetFilesProvider().valueOrEmpty(), searchText()), sort);
        lines.reserve(qsizetype(found.size()));
        const QString rootName = cabinetRootName(byId);
        for (const Attachment &file : found) {
            const auto folder = file.folderId() ? byId.constFind(*file.folderId()) : byId.constEnd();
            lines.append(CabinetRow{file.id(),
                                    CabinetRow::Kind::found,
                                    file,
                                    folder != byId.constEnd() ? folder->name() : rootName,
                                    {},
                                    now,
                                    {}});
        }
        m_folderEmpty = false;
    } else {
        const std::vector<Attachment> sorted =
            m_folderFiles ? sortCabinetFiles(m_folderFiles->valueOrEmpty(), sort) : std::vector<Attachment>();
        lines.reserve(qsizetype(sorted.size()));
        for (const Attachment &file : sorted)
            lines.append(CabinetRow{file.id(), CabinetRow::Kind::file, file, {}, {}, now, {}});
        const bool stagedHere = current == QString::fromLatin1(kCabinetRootId) && !m_staging.isEmpty();
        m_folderEmpty = lines.isEmpty() && m_subfolders.isEmpty() && !stagedHere;
    }
    m_files.replace(lines);
    if (breadcrumbChanged)
        emit folderChanged();
    emit contentChanged();
}

void CabinetViewState::rebuildStarsAndDue()
{
    if (!m_providers)
        return;
    const QDateTime now = m_providers->foundation().nowProvider();
    QList<CabinetRow> stars;
    for (const Attachment &file : m_providers->cabinet().starredCabinetFilesProvider().value())
        stars.append(CabinetRow{file.id(), CabinetRow::Kind::file, file, {}, {}, now, {}});
    m_starred.replace(stars);

    const CabinetDueGroups &groups = m_providers->cabinet().dueCabinetFilesProvider().value();
    m_overdue = int(groups.overdue.size());
    m_soon = int(groups.soon.size());
    QList<CabinetRow> due;
    const auto addGroup = [&](const std::vector<Attachment> &files, qint64 headId, const QString &group,
                              const QString &title) {
        if (files.empty())
            return;
        due.append(CabinetRow{headId,
                              CabinetRow::Kind::head,
                              std::nullopt,
                              title + QStringLiteral(" · ") + QString::number(files.size()),
                              group,
                              now,
                              {}});
        for (const Attachment &file : files)
            due.append(CabinetRow{file.id(), CabinetRow::Kind::due, file, {}, group, now, {}});
    };
    addGroup(groups.overdue, kOverdueHeadId, QStringLiteral("overdue"), QStringLiteral("已到期"));
    addGroup(groups.soon, kSoonHeadId, QStringLiteral("soon"), QStringLiteral("即将到期"));
    m_due.replace(due);
    emit contentChanged();
}

void CabinetViewState::rebuildStaging()
{
    if (!m_providers)
        return;
    m_staging.clear();
    for (const ShareInItem &item : m_providers->devices().shareInProvider().items()) {
        m_staging.append(QVariantMap{{QStringLiteral("id"), item.id},
                                     {QStringLiteral("name"), item.name},
                                     {QStringLiteral("sizeText"), fmStagingSizeLabel(item.size)}});
    }
}

std::optional<Attachment> CabinetViewState::fileOf(qint64 id) const
{
    if (!m_providers)
        return std::nullopt;
    for (const Attachment &file : m_providers->cabinet().cabinetFilesProvider().valueOrEmpty()) {
        if (file.id() == id)
            return file;
    }
    return std::nullopt;
}

void CabinetViewState::say(const QString &message, const QString &icon) const
{
    if (m_toast)
        m_toast->show(message, AppToast::Options{icon, {}, {}});
}

void CabinetViewState::openFile(double fileId)
{
    const std::optional<Attachment> file = fileOf(qint64(fileId));
    if (!file)
        return;
    m_providers->foundation().dbProvider().cabinetDao().recordOpen(file->id());
    if (isRecordingName(file->name()))
        emit playerRequested(fileId, file->name(), file->path());
    else
        emit previewRequested(fileId);
}

void CabinetViewState::openFilePreview(double fileId)
{
    if (!m_providers)
        return;
    m_providers->foundation().dbProvider().cabinetDao().recordOpen(qint64(fileId));
    emit previewRequested(fileId);
}

void CabinetViewState::finishFile(double fileId)
{
    const std::optional<Attachment> file = fileOf(qint64(fileId));
    if (!file)
        return;
    const QString name = file->name();
    settleFuture(
        m_providers->foundation().dbProvider().cabinetDao().setFileDone(file->id(), true), this,
        [this, name] { say(QStringLiteral("已办结：") + name, kToastSuccessIcon); },
        [this](const QString &error) { say(error, kToastErrorIcon); });
}

void CabinetViewState::takeIn(const QString &stagedId)
{
    if (!m_providers)
        return;
    // A second tap while the first is on its way (a double tap) finds the item claimed.
    // Every step holds the claim, down to the removal from the list or the failure.
    const ShareInClaim item = m_providers->devices().shareInProvider().claim(stagedId);
    if (!item)
        return;
    QPointer<ProviderContainer> providers = m_providers;
    const auto fail = [this, item](const QString &) { say(QStringLiteral("入库失败，请重试"), kToastErrorIcon); };
    settleFuture(
        readShareInBytes(item->path), this,
        [this, providers, item, fail](const std::optional<QByteArray> &bytes) {
            if (!providers)
                return;
            if (!bytes) {
                providers->devices().shareInProvider().removeIds({item->id}).then(this, [this, item] {
                    say(QStringLiteral("暂存文件已丢失，已移除记录"), QStringLiteral("warning_amber"));
                });
                return;
            }
            AttachmentDraft draft;
            try {
                draft =
                    importAttachmentBytes(*bytes, item->name, std::nullopt, std::nullopt, {}, defaultAttachmentStore());
            } catch (const std::exception &e) {
                fail(QString::fromUtf8(e.what()));
                return;
            }
            QFuture<void> done = insertAttachmentDraft(*providers, draft)
                                     .then(this,
                                           [providers, item](qint64 id) {
                                               if (!providers)
                                                   return QtFuture::makeReadyFuture();
                                               offerAttachmentForUpload(*providers, id);
                                               return providers->devices().shareInProvider().removeIds({item->id});
                                           })
                                     .unwrap();
            settleFuture(
                done, this,
                [this, item] {
                    say(QStringLiteral("「") + item->name + QStringLiteral("」已入资料库"), kToastSuccessIcon);
                },
                fail);
        },
        fail);
}

AppToast *CabinetViewState::toast() const
{
    return m_toast;
}
