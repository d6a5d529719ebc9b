/*
 * Flattens the cabinet's folder tree into indented rows for a sheet that either picks a folder or
 * chooses a move target. The property setters and the first arrival of the folders go through
 * start(), which sets the expanded and blocked sets afresh; later folder changes and toggles go
 * through rebuild(), which keeps both sets and only makes the rows again. The rows follow from the
 * tree, the two sets, the mode and the current id, so a change to one of these has to end in
 * rebuild(). Setters may run before attach(), but rows appear only after it.
 */
#include "pages/cabinet/phone/cabinet_folder_sheet_state.h"

#include "core/db/folder_tree.h"
#include "core/files/cabinet_folders.h"
#include "core/files/cabinet_order.h"
#include "design_system/app_toast.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QHash>

QVariant CabinetFolderRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CabinetFolderRow &row = m_rows[index.row()];
    switch (role) {
    case FolderIdRole:
        return row.folderId;
    case NameRole:
        return row.name;
    case DepthRole:
        return row.depth;
    case HasChildrenRole:
        return row.hasChildren;
    case ExpandedRole:
        return row.expanded;
    case RedRole:
        return row.red;
    case CurrentRole:
        return row.current;
    case BlockedRole:
        return row.blocked;
    default:
        return {};
    }
}

QHash<int, QByteArray> CabinetFolderRowModel::roleNames() const
{
    return {{FolderIdRole, "folderId"}, {NameRole, "name"}, {DepthRole, "depth"},     {HasChildrenRole, "hasChildren"},
            {ExpandedRole, "expanded"}, {RedRole, "red"},   {CurrentRole, "current"}, {BlockedRole, "blocked"}};
}

QList<CabinetFolderRow> cabinetFolderRows(const std::vector<FolderNode> &forest, const QSet<QString> &expanded,
                                          const QString &currentId, const QSet<QString> &blocked)
{
    QList<CabinetFolderRow> rows;
    // The top level in the forest's order, an open folder's children red-flagged first.
    walkFolderForest(
        forest,
        [&](const FolderNode &node, int depth) {
            CabinetFolderRow row;
            row.key = qint64(qHash(node.folder.id()));
            row.folderId = node.folder.id();
            row.name = node.folder.name();
            row.depth = depth;
            // Taken from the tree and not from the expanded set, so a collapsed folder still tells
            // the view that it can be opened.
            row.hasChildren = !node.children.empty();
            row.expanded = expanded.contains(row.folderId);
            row.red = node.folder.redFlag();
            row.current = row.folderId == currentId;
            row.blocked = blocked.contains(row.folderId);
            rows.append(row);
            // The result tells the walk whether to go into the children. Below a collapsed folder
            // no rows are made, even for folders whose own ids are in the expanded set, so opening
            // it again brings them back as they were left.
            return row.expanded && row.hasChildren;
        },
        fmSortFolderNodesRedFirst);
    return rows;
}

QSet<QString> cabinetInitialExpanded(const QString &currentId, const std::vector<Folder> &folders)
{
    // The root is put in on its own, so it is open even while no folders are loaded and the path
    // adds nothing.
    QSet<QString> expanded{QString::fromLatin1(kCabinetRootId)};
    for (const Folder &folder : pathChainOf(currentId, indexFoldersById(folders)))
        expanded.insert(folder.id());
    return expanded;
}

CabinetFolderSheetState::CabinetFolderSheetState(QObject *parent) : QObject(parent), m_rows(this) {}

void CabinetFolderSheetState::componentComplete()
{
    // Providers attached earlier are kept: a second attach() would connect to the folders again
    // and handle each change twice.
    if (!m_providers) {
        if (ProviderContainer *providers = installedProviders(this))
            attach(*providers);
    }
}

void CabinetFolderSheetState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    // Until the folders have a value, a change runs start(), because the path and the blocked
    // subtree can't be worked out without them. After that only the rows are made again, so what
    // the user opened or closed survives a folder change.
    connect(&providers.cabinet().foldersProvider(), &ProviderNotifier::changed, this, [this] {
        if (!m_started)
            start();
        else
            rebuild();
    });
    // Needed besides the connection: folders that are already loaded may send no further change.
    start();
}

void CabinetFolderSheetState::setMode(const QString &mode)
{
    // Setting the same mode again must not reach start(), which would throw away the folders the
    // user has opened.
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit changed();
    start();
}

void CabinetFolderSheetState::setCurrentFolderId(const QString &id)
{
    if (id == m_current)
        return;
    m_current = id;
    emit changed();
    // Outside move mode this reopens the path to the new folder. In move mode the id marks
    // nothing, yet the expanded set still goes back to the root.
    start();
}

void CabinetFolderSheetState::setMovingFolderId(const QString &id)
{
    if (id == m_moving)
        return;
    m_moving = id;
    emit changed();
    start();
}

QString CabinetFolderSheetState::title() const
{
    // Any mode other than "move" counts as the picker, here and in the other checks of the mode.
    return m_mode == QLatin1String("move") ? QStringLiteral("移动到…") : QStringLiteral("选择文件夹");
}

QString CabinetFolderSheetState::subtitle() const
{
    if (m_mode != QLatin1String("move"))
        return QStringLiteral("点选切换 · 长按列表中的文件夹可管理");
    return m_moving.isEmpty() ? QStringLiteral("选择目标文件夹") : QStringLiteral("灰显为自身子树，不可选");
}

// The first expanded set and the blocked set, from the folders as they are when the sheet
// opens (only the root while they load).
void CabinetFolderSheetState::start()
{
    // Properties set before the providers are there are only stored; attach() calls start() again
    // and then uses them all.
    if (!m_providers)
        return;
    const StreamProvider<std::vector<Folder>> &folders = m_providers->cabinet().foldersProvider();
    // Stays false while the folders load, which makes the next change run start() once more.
    m_started = folders.hasValue();
    const std::vector<Folder> &all = folders.valueOrEmpty();
    if (m_mode == QLatin1String("move"))
        m_expanded = {QString::fromLatin1(kCabinetRootId)};
    else
        m_expanded = cabinetInitialExpanded(m_current, all);
    // Cleared in either mode, so leaving move mode or emptying the moving id unblocks the earlier
    // subtree.
    m_blocked.clear();
    if (m_mode == QLatin1String("move") && !m_moving.isEmpty()) {
        const QStringList subtree = collectSubtreeIds(m_moving, all);
        m_blocked = QSet<QString>(subtree.begin(), subtree.end());
    }
    rebuild();
}

void CabinetFolderSheetState::rebuild()
{
    if (!m_providers)
        return;
    // The move sheet marks no current folder, so an empty id is passed in place of the stored one.
    const QString current = m_mode == QLatin1String("move") ? QString() : m_current;
    m_rows.replace(
        cabinetFolderRows(m_providers->cabinet().folderTreeProvider().value(), m_expanded, current, m_blocked));
}

void CabinetFolderSheetState::toggle(const QString &folderId)
{
    // remove() reports whether the id was in the set, so one call both tests and closes. For a
    // closed folder it returns false and the id is inserted, which opens it.
    if (!m_expanded.remove(folderId))
        m_expanded.insert(folderId);
    rebuild();
}

bool CabinetFolderSheetState::tap(const QString &folderId)
{
    if (m_blocked.contains(folderId)) {
        // The toast is optional and may be destroyed before this object; the tap is refused with
        // or without it.
        if (m_toast)
            m_toast->show(QStringLiteral("不能移动到自身或其子文件夹内"),
                          AppToast::Options{QStringLiteral("block"), {}, {}});
        return false;
    }
    return true;
}

QString CabinetFolderSheetState::nameOf(const QString &folderId) const
{
    // Searches the rows shown now, so a folder below a collapsed one gives an empty string.
    for (const CabinetFolderRow &row : m_rows.rows()) {
        if (row.folderId == folderId)
            return row.name;
    }
    return QString();
}

AppToast *CabinetFolderSheetState::toast() const
{
    return m_toast;
}

void CabinetFolderSheetState::setToast(AppToast *toast)
{
    m_toast = toast;
}
