#include "pages/cabinet/desktop/file_manager_desktop_state.h"

#include "core/db/folder_tree.h"
#include "core/files/cabinet_due.h"
#include "core/files/cabinet_folders.h"
#include "core/files/cabinet_order.h"
#include "core/devices/share_in_controller.h"
#include "pages/cabinet/desktop/fm_selection.h"
#include "pages/cabinet/desktop/fm_view_state.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QVariantMap>

FileManagerDesktopState::FileManagerDesktopState(QObject *parent) : QObject(parent) {}

void FileManagerDesktopState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void FileManagerDesktopState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    // The search field starts empty each time the view is made; the kept search text is
    // cleared with it, so that what is filtered is always what the field shows.
    FmViewState::of(providers).fmSearchQueryProvider().set(QString());
    const auto tree = [this] { rebuildTree(); };
    connect(&providers.cabinet().foldersProvider(), &ProviderNotifier::changed, this, [this] {
        rebuildTree();
        rebuildArea();
    });
    connect(&providers.cabinet().cabinetFilesProvider(), &ProviderNotifier::changed, this, [this] {
        rebuildTree();
        rebuildArea();
    });
    connect(&FmViewState::of(providers).fmExpandedFoldersProvider(), &ProviderNotifier::changed, this, tree);
    connect(&FmViewState::of(providers).fmSelectedFolderProvider(), &ProviderNotifier::changed, this, [this] {
        emit selectionChanged();
        rebuildTree();
        rebuildArea();
    });
    connect(&FmViewState::of(providers).fmSelectedFileProvider(), &ProviderNotifier::changed, this,
            &FileManagerDesktopState::selectionChanged);
    connect(&FmViewState::of(providers).fmVisibleFilesProvider(), &ProviderNotifier::changed, this,
            [this] { rebuildFiles(); });
    // The due badges of the files count from today (the due groups follow through their provider).
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this, [this] { rebuildFiles(); });
    for (ProviderNotifier *choice : std::initializer_list<ProviderNotifier *>{
             &FmViewState::of(providers).fmViewModeProvider(), &FmViewState::of(providers).fmSortModeProvider(),
             &FmViewState::of(providers).fmSearchQueryProvider(), &FmViewState::of(providers).fmTagFilterProvider(),
             &providers.cabinet().cabinetTagsProvider()})
        connect(choice, &ProviderNotifier::changed, this, &FileManagerDesktopState::choicesChanged);
    connect(&providers.cabinet().dueCabinetFilesProvider(), &ProviderNotifier::changed, this, [this] { rebuildDue(); });
    connect(&providers.devices().shareInProvider(), &ShareInController::itemsChanged, this,
            [this] { rebuildStaging(); });
    rebuildStaging();
    rebuildTree();
    rebuildArea();
    rebuildFiles();
    rebuildDue();
    emit choicesChanged();
    emit selectionChanged();
}

const std::vector<Folder> &FileManagerDesktopState::folders() const
{
    return m_providers->cabinet().foldersProvider().valueOrEmpty();
}

bool FileManagerDesktopState::leaveMissingFolder()
{
    const QString selected = selectedFolderId();
    // Only a loaded folder list tells that a folder is gone.
    if (!m_providers->cabinet().foldersProvider().hasValue() || selected == QLatin1String(kCabinetRootId)
        || m_foldersById.contains(selected))
        return false;
    // The nearest folder above it on the path last shown, the root at last.
    QString target = QString::fromLatin1(kCabinetRootId);
    for (qsizetype i = m_breadcrumb.size() - 1; i >= 0; --i) {
        const QString id = m_breadcrumb[i].toMap().value(QStringLiteral("folderId")).toString();
        if (id != selected && m_foldersById.contains(id)) {
            target = id;
            break;
        }
    }
    fmSelectFolder(*m_providers, target, m_foldersById);
    return true;
}

void FileManagerDesktopState::rebuildTree()
{
    if (!m_providers)
        return;
    m_foldersById = indexFoldersById(folders());
    // A selected folder deleted elsewhere (another device, a drop's race) gives way; the
    // selection's change rebuilds the tree.
    if (leaveMissingFolder())
        return;
    const QHash<QString, int> counts =
        fmDirectCounts(m_providers->cabinet().cabinetFilesProvider().valueOrEmpty(), folders());
    m_tree.replace(fmTreeLines(m_providers->cabinet().folderTreeProvider().value(),
                               FmViewState::of(*m_providers).fmExpandedFoldersProvider().value(), counts));
    m_breadcrumb.clear();
    for (const Folder &folder : pathChainOf(selectedFolderId(), m_foldersById))
        m_breadcrumb.append(
            QVariantMap{{QStringLiteral("folderId"), folder.id()}, {QStringLiteral("name"), folder.name()}});
    emit treeChanged();
}

void FileManagerDesktopState::rebuildArea()
{
    if (!m_providers)
        return;
    const FolderNode *node = findFolderNode(m_providers->cabinet().folderTreeProvider().value(), selectedFolderId());
    const QHash<QString, int> direct = directFileCounts(m_providers->cabinet().cabinetFilesProvider().valueOrEmpty());
    QList<FmFolderCardLine> cards;
    if (node) {
        for (const FolderNode *child : fmSortFolderNodesRedFirst(node->children))
            cards.append(fmFolderCardLine(*child, direct.value(child->folder.id())));
    }
    m_subfolders.replace(cards);
    emit listChanged();
}

void FileManagerDesktopState::rebuildFiles()
{
    if (!m_providers)
        return;
    const QDateTime now = m_providers->foundation().nowProvider();
    QList<FmFileLine> lines;
    const std::vector<Attachment> &visible = FmViewState::of(*m_providers).fmVisibleFiles();
    lines.reserve(qsizetype(visible.size()));
    for (const Attachment &file : visible)
        lines.append(m_lines.line(file, now));
    m_files.replace(lines);
    emit listChanged();
}

void FileManagerDesktopState::rebuildDue()
{
    if (!m_providers)
        return;
    const CabinetDueGroups &groups = m_providers->cabinet().dueCabinetFilesProvider().value();
    const QDateTime now = m_providers->foundation().nowProvider();
    QList<FmDueLine> lines;
    const auto addGroup = [&](const std::vector<Attachment> &files, qint64 key, const QString &group,
                              const QString &title) {
        if (files.empty())
            return;
        lines.append(FmDueLine{key, true, group, title.arg(files.size()), {}});
        for (const Attachment &file : files)
            lines.append(FmDueLine{file.id(), false, group, QString(), m_lines.line(file, now)});
    };
    addGroup(groups.overdue, -1, QStringLiteral("overdue"), QStringLiteral("🔴 已到期（%1）"));
    addGroup(groups.soon, -2, QStringLiteral("soon"), QStringLiteral("🟠 即将到期 · 3 天内（%1）"));
    m_due.replace(lines);
    m_dueCount = int(groups.overdue.size() + groups.soon.size());
    emit dueChanged();
}

void FileManagerDesktopState::rebuildStaging()
{
    if (!m_providers)
        return;
    const int before = stagingCount();
    m_staging.setItems(m_providers->devices().shareInProvider().items());
    if (stagingCount() != before)
        emit stagingChanged();
}

QString FileManagerDesktopState::stagingTitle() const
{
    return QStringLiteral("📥 待分配（%1）· 微信/系统分享件").arg(stagingCount());
}

QString FileManagerDesktopState::selectedFolderId() const
{
    return m_providers ? FmViewState::of(*m_providers).fmSelectedFolderProvider().value()
                       : QString::fromLatin1(kCabinetRootId);
}

double FileManagerDesktopState::selectedFileId() const
{
    if (!m_providers || !FmViewState::of(*m_providers).fmSelectedFileProvider().value())
        return -1;
    return double(*FmViewState::of(*m_providers).fmSelectedFileProvider().value());
}

QString FileManagerDesktopState::viewMode() const
{
    return nameOf(m_providers ? FmViewState::of(*m_providers).fmViewModeProvider().value() : FmViewMode::basic);
}

void FileManagerDesktopState::setViewMode(const QString &name)
{
    if (const std::optional<FmViewMode> mode = fmViewModeFromName(name); mode && m_providers)
        FmViewState::of(*m_providers).fmViewModeProvider().set(*mode);
}

QString FileManagerDesktopState::sortMode() const
{
    return nameOf(m_providers ? FmViewState::of(*m_providers).fmSortModeProvider().value() : FmSortMode::name);
}

void FileManagerDesktopState::setSortMode(const QString &name)
{
    if (const std::optional<FmSortMode> mode = fmSortModeFromName(name); mode && m_providers)
        FmViewState::of(*m_providers).fmSortModeProvider().set(*mode);
}

QString FileManagerDesktopState::sortLabel() const
{
    return labelOf(m_providers ? FmViewState::of(*m_providers).fmSortModeProvider().value() : FmSortMode::name);
}

QVariantList FileManagerDesktopState::viewModes() const
{
    QVariantList modes;
    for (FmViewMode mode : EnumValues<FmViewMode>::all)
        modes.append(QVariantMap{{QStringLiteral("name"), nameOf(mode)}, {QStringLiteral("label"), labelOf(mode)}});
    return modes;
}

QVariantList FileManagerDesktopState::sortModes() const
{
    QVariantList modes;
    for (FmSortMode mode : EnumValues<FmSortMode>::all)
        modes.append(QVariantMap{{QStringLiteral("name"), nameOf(mode)}, {QStringLiteral("label"), labelOf(mode)}});
    return modes;
}

QString FileManagerDesktopState::searchQuery() const
{
    return m_providers ? FmViewState::of(*m_providers).fmSearchQueryProvider().value() : QString();
}

void FileManagerDesktopState::setSearchQuery(const QString &text)
{
    if (m_providers)
        FmViewState::of(*m_providers).fmSearchQueryProvider().set(text);
}

QString FileManagerDesktopState::tagFilter() const
{
    return m_providers ? FmViewState::of(*m_providers).fmTagFilterProvider().value() : QString();
}

void FileManagerDesktopState::setTagFilter(const QString &tag)
{
    if (m_providers)
        FmViewState::of(*m_providers).fmTagFilterProvider().set(tag);
}

QVariantList FileManagerDesktopState::tagChips() const
{
    const QString filter = tagFilter();
    QVariantList chips;
    const auto chip = [&chips](const QString &label, const QString &kind, bool selected) {
        chips.append(QVariantMap{
            {QStringLiteral("label"), label}, {QStringLiteral("kind"), kind}, {QStringLiteral("selected"), selected}});
    };
    chip(QStringLiteral("全部"), QStringLiteral("all"), filter.isEmpty());
    if (m_providers) {
        for (const CabinetTag &tag : m_providers->cabinet().cabinetTagsProvider().valueOrEmpty())
            chip(tag.name(), QStringLiteral("tag"), !filter.isEmpty() && filter == tag.name());
    }
    chip(QStringLiteral("＋ 标签"), QStringLiteral("add"), false);
    return chips;
}

bool FileManagerDesktopState::filterActive() const
{
    return !searchQuery().isEmpty() || !tagFilter().isEmpty();
}

QString FileManagerDesktopState::selectedFolderName() const
{
    return folderDisplayName(selectedFolderId());
}

void FileManagerDesktopState::tapTreeNode(const QString &folderId)
{
    for (const FmTreeLine &line : m_tree.lines()) {
        if (line.id == folderId && line.hasChildren) {
            toggleExpanded(folderId);
            break;
        }
    }
    selectFolder(folderId);
}

void FileManagerDesktopState::toggleExpanded(const QString &folderId)
{
    if (!m_providers)
        return;
    QSet<QString> expanded = FmViewState::of(*m_providers).fmExpandedFoldersProvider().value();
    if (!expanded.remove(folderId))
        expanded.insert(folderId);
    FmViewState::of(*m_providers).fmExpandedFoldersProvider().set(expanded);
}

void FileManagerDesktopState::selectFolder(const QString &folderId)
{
    if (m_providers)
        fmSelectFolder(*m_providers, folderId, m_foldersById);
}

void FileManagerDesktopState::selectFile(double fileId)
{
    if (m_providers) {
        const std::optional<qint64> id = fileId < 0 ? std::nullopt : std::optional<qint64>(qint64(fileId));
        FmViewState::of(*m_providers).fmSelectedFileProvider().set(id);
    }
}

void FileManagerDesktopState::locateFile(double fileId)
{
    if (!m_providers)
        return;
    for (const Attachment &file : m_providers->cabinet().cabinetFilesProvider().valueOrEmpty()) {
        if (file.id() == qint64(fileId)) {
            fmLocateFile(*m_providers, file, folders());
            return;
        }
    }
}

void FileManagerDesktopState::tapChip(const QString &label)
{
    // "全部" is tested before the tags, so a tag of that name acts as the "全部" chip.
    if (label == u"全部" || tagFilter() == label)
        setTagFilter(QString());
    else
        setTagFilter(label);
}

QString FileManagerDesktopState::folderDisplayName(const QString &folderId) const
{
    const auto found = m_foldersById.constFind(folderId);
    if (folderId == QString::fromLatin1(kCabinetRootId))
        return found != m_foldersById.constEnd() ? found->name() : QStringLiteral("文件柜");
    return found != m_foldersById.constEnd() ? found->name() : QStringLiteral("…");
}

bool FileManagerDesktopState::isRoot(const QString &folderId) const
{
    return folderId == QString::fromLatin1(kCabinetRootId);
}

bool FileManagerDesktopState::folderRed(const QString &folderId) const
{
    const auto found = m_foldersById.constFind(folderId);
    return found != m_foldersById.constEnd() && found->redFlag();
}

QVariantMap FileManagerDesktopState::fileInfo(double fileId) const
{
    QVariantMap info{
        {QStringLiteral("name"), QString()}, {QStringLiteral("star"), false}, {QStringLiteral("red"), false}};
    if (!m_providers)
        return info;
    for (const Attachment &file : m_providers->cabinet().cabinetFilesProvider().valueOrEmpty()) {
        if (file.id() == qint64(fileId)) {
            info[QStringLiteral("name")] = file.name();
            info[QStringLiteral("star")] = file.starFlag();
            info[QStringLiteral("red")] = file.redFlag();
        }
    }
    return info;
}
