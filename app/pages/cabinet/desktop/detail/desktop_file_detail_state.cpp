#include "pages/cabinet/desktop/detail/desktop_file_detail_state.h"

#include "core/db/folder_tree.h"
#include "core/files/cabinet_due.h"
#include "core/files/cabinet_file_info.h"
#include "core/files/cabinet_folders.h"
#include "core/utils/date_utils.h"
#include "design_system/fm_tokens.h"
#include "pages/cabinet/desktop/fm_view_state.h"
#include "providers/attachment_opening.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QVariantMap>

namespace {

QVariantMap kv(const QString &key, const QString &value, const QString &tone = QString())
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}, {QStringLiteral("tone"), tone}};
}

}  // namespace

DesktopFileDetailState::DesktopFileDetailState(QObject *parent) : QObject(parent) {}

void DesktopFileDetailState::componentComplete()
{
    if (ProviderContainer *found = installedProviders(this))
        attach(*found);
}

void DesktopFileDetailState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    const auto update = [this] { refresh(); };
    connect(&FmViewState::of(providers).fmSelectedFileRowProvider(), &ProviderNotifier::changed, this, update);
    connect(&FmViewState::of(providers).fmSelectedFolderProvider(), &ProviderNotifier::changed, this, update);
    connect(&FmViewState::of(providers).fmDetailTabProvider(), &ProviderNotifier::changed, this, update);
    connect(&providers.cabinet().foldersProvider(), &ProviderNotifier::changed, this, update);
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this, update);
    connect(&FmViewState::of(providers).fmSelectedFileProvider(), &ProviderNotifier::changed, this, [this] {
        // Every newly selected file (or none) opens on "信息".
        if (FmViewState::of(*m_providers).fmSelectedFileProvider().value() != m_shownSelection)
            FmViewState::of(*m_providers).fmDetailTabProvider().set(FmDetailTab::info);
        m_shownSelection = FmViewState::of(*m_providers).fmSelectedFileProvider().value();
        refresh();
    });
    m_shownSelection = FmViewState::of(providers).fmSelectedFileProvider().value();
    refresh();
}

void DesktopFileDetailState::refresh()
{
    if (!m_providers)
        return;
    m_file = FmViewState::of(*m_providers).fmSelectedFileRowProvider().value();
    m_sizeText = m_file ? fileSizeText(*m_file) : QString();
    // The folder card's file count follows the selected folder's stream, and no other folder's.
    const QString folderId = FmViewState::of(*m_providers).fmSelectedFolderProvider().value();
    if (!m_folderFiles || folderId != m_folderFilesOf) {
        disconnect(m_folderFilesLink);
        m_folderFilesOf = folderId;
        m_folderFiles = m_providers->cabinet().folderFilesProvider(folderId);
        m_folderFilesLink =
            connect(m_folderFiles.get(), &ProviderNotifier::changed, this, &DesktopFileDetailState::refresh);
    }
    emit changed();
}

QString DesktopFileDetailState::folderName() const
{
    if (!m_providers)
        return QString();
    const QHash<QString, Folder> byId = indexFoldersById(m_providers->cabinet().foldersProvider().valueOrEmpty());
    const auto found = byId.constFind(FmViewState::of(*m_providers).fmSelectedFolderProvider().value());
    return found != byId.constEnd() ? found->name() : QStringLiteral("文件柜");
}

bool DesktopFileDetailState::folderRed() const
{
    if (!m_providers)
        return false;
    const QString id = FmViewState::of(*m_providers).fmSelectedFolderProvider().value();
    for (const Folder &folder : m_providers->cabinet().foldersProvider().valueOrEmpty()) {
        if (folder.id() == id)
            return folder.redFlag();
    }
    return false;
}

QVariantList DesktopFileDetailState::folderRows() const
{
    if (!m_providers)
        return {};
    const QString id = FmViewState::of(*m_providers).fmSelectedFolderProvider().value();
    const std::vector<Folder> &folders = m_providers->cabinet().foldersProvider().valueOrEmpty();
    const QHash<QString, Folder> byId = indexFoldersById(folders);
    int children = 0;
    for (const Folder &folder : folders) {
        if (folder.parentId() == id)
            ++children;
    }
    const int files = m_folderFiles && m_folderFilesOf == id ? int(m_folderFiles->valueOrEmpty().size()) : 0;
    const bool red = folderRed();
    return {kv(QStringLiteral("类型"), QStringLiteral("文件夹")), kv(QStringLiteral("路径"), folderPathText(id, byId)),
            kv(QStringLiteral("子文件夹"), QStringLiteral("%1 个").arg(children)),
            kv(QStringLiteral("文件"), QStringLiteral("%1 个").arg(files)),
            kv(QStringLiteral("标红状态"), red ? QStringLiteral("标红置顶") : QStringLiteral("未标红"),
               red ? QStringLiteral("danger") : QString())};
}

bool DesktopFileDetailState::recording() const
{
    return m_file && playsAsRecording(*m_file);
}

QString DesktopFileDetailState::typeLabel() const
{
    return m_file ? typeLabelOf(fileExtOf(m_file->name())) : QString();
}

QColor DesktopFileDetailState::typeColor() const
{
    return FmTokens::typeColorOf(m_file ? fileExtOf(m_file->name()) : QString());
}

QString DesktopFileDetailState::summaryLine() const
{
    if (!m_file)
        return QString();
    return QStringLiteral("%1 · %2 · 打开 %3 次")
        .arg(typeCategoryLabel(fileExtOf(m_file->name())), m_sizeText)
        .arg(m_file->opens());
}

QVariantList DesktopFileDetailState::infoRows() const
{
    if (!m_file || !m_providers)
        return {};
    const Attachment &file = *m_file;
    const QHash<QString, Folder> byId = indexFoldersById(m_providers->cabinet().foldersProvider().valueOrEmpty());
    QVariantList rows{
        kv(QStringLiteral("类型"), typeCategoryLabel(fileExtOf(file.name()))),
        kv(QStringLiteral("大小"), m_sizeText),
        kv(QStringLiteral("添加日期"), fmtMd(file.createdAt())),
        kv(QStringLiteral("最后打开"), file.lastOpenAt() ? fmtMd(*file.lastOpenAt()) : QStringLiteral("从未打开")),
        kv(QStringLiteral("打开次数"), QStringLiteral("%1 次").arg(file.opens())),
        kv(QStringLiteral("所在目录"), fileFolderPathText(file, byId)),
        kv(QStringLiteral("星标"), file.starFlag() ? QStringLiteral("★ 已加入常用") : QStringLiteral("未星标")),
        kv(QStringLiteral("标红置顶"), file.redFlag() ? QStringLiteral("已标红 · 列表置顶") : QStringLiteral("未标红"),
           file.redFlag() ? QStringLiteral("danger") : QString()),
    };
    if (file.dueDate()) {
        const std::optional<FmDueBadge> badge = fmDueBadgeOf(file, m_providers->foundation().nowProvider());
        rows.append(kv(QStringLiteral("到期状态"), fmtDue(*file.dueDate()) + QStringLiteral(" · ")
                                                       + (badge ? badge->text : QStringLiteral("期限内"))));
    }
    return rows;
}

QVariantList DesktopFileDetailState::historyRows() const
{
    if (!m_file)
        return {};
    const auto entry = [](const QString &title, const QString &detail, bool live) {
        return QVariantMap{
            {QStringLiteral("title"), title}, {QStringLiteral("detail"), detail}, {QStringLiteral("live"), live}};
    };
    QVariantList rows{entry(QStringLiteral("添加"), fmtMd(m_file->createdAt()), false)};
    if (m_file->lastOpenAt())
        rows.append(entry(QStringLiteral("最后打开"), fmtMd(*m_file->lastOpenAt()), true));
    else
        rows.append(entry(QStringLiteral("从未打开"), QStringLiteral("打开次数 0"), false));
    rows.append(entry(QStringLiteral("打开次数"), QStringLiteral("共 %1 次").arg(m_file->opens()), false));
    return rows;
}

QVariantList DesktopFileDetailState::tabs() const
{
    QVariantList list;
    for (FmDetailTab tab : {FmDetailTab::info, FmDetailTab::indexed, FmDetailTab::summary, FmDetailTab::history})
        list.append(QVariantMap{{QStringLiteral("name"), nameOf(tab)}, {QStringLiteral("label"), labelOf(tab)}});
    return list;
}

QString DesktopFileDetailState::tab() const
{
    return nameOf(m_providers ? FmViewState::of(*m_providers).fmDetailTabProvider().value() : FmDetailTab::info);
}

void DesktopFileDetailState::setTab(const QString &name)
{
    if (!m_providers)
        return;
    for (FmDetailTab tab : {FmDetailTab::info, FmDetailTab::indexed, FmDetailTab::summary, FmDetailTab::history}) {
        if (nameOf(tab) == name)
            FmViewState::of(*m_providers).fmDetailTabProvider().set(tab);
    }
}
