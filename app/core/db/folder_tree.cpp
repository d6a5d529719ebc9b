#include "core/db/folder_tree.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace {

bool siblingBefore(const Folder &a, const Folder &b)
{
    if (a.sortOrder() != b.sortOrder())
        return a.sortOrder() < b.sortOrder();
    if (a.createdAt() != b.createdAt())
        return a.createdAt() < b.createdAt();
    return a.id() < b.id();
}

bool isRoot(const Folder &folder)
{
    return folder.id() == QLatin1String(kCabinetRootId);
}

// Builds the nodes of the folders' children, each once: `placed` keeps a list that repeats
// an id (which the table itself never holds) from leading the walk in a circle.
class ForestBuilder
{
public:
    explicit ForestBuilder(const std::vector<Folder> &folders)
    {
        for (const Folder &folder : folders) {
            if (folder.parentId())
                m_childrenOf[*folder.parentId()].push_back(folder);
        }
        for (std::vector<Folder> &children : m_childrenOf)
            std::stable_sort(children.begin(), children.end(), siblingBefore);
    }

    std::vector<FolderNode> nodesOf(const std::vector<Folder> &folders)
    {
        std::vector<FolderNode> nodes;
        for (const Folder &folder : folders) {
            if (m_placed.contains(folder.id()))
                continue;
            m_placed.insert(folder.id());
            nodes.push_back(FolderNode{folder, {}});
        }
        for (FolderNode &node : nodes) {
            const auto children = m_childrenOf.constFind(node.folder.id());
            if (children != m_childrenOf.cend())
                node.children = nodesOf(*children);
        }
        return nodes;
    }

private:
    QHash<QString, std::vector<Folder>> m_childrenOf;
    QSet<QString> m_placed;
};

}  // namespace

std::vector<FolderNode> buildFolderForest(const std::vector<Folder> &folders)
{
    const QHash<QString, Folder> byId = indexFoldersById(folders);
    std::vector<Folder> topLevel;
    for (const Folder &folder : folders) {
        if (!folder.parentId())
            topLevel.push_back(folder);
    }
    for (const Folder &folder : folders) {
        if (folder.parentId() && !byId.contains(*folder.parentId()))
            topLevel.push_back(folder);
    }
    std::stable_sort(topLevel.begin(), topLevel.end(), [](const Folder &a, const Folder &b) {
        if (isRoot(a) != isRoot(b))
            return isRoot(a);
        return siblingBefore(a, b);
    });
    return ForestBuilder(folders).nodesOf(topLevel);
}

QHash<QString, Folder> indexFoldersById(const std::vector<Folder> &folders)
{
    QHash<QString, Folder> byId;
    for (const Folder &folder : folders)
        byId.insert(folder.id(), folder);
    return byId;
}

bool isDescendant(const QString &ancestorId, const QHash<QString, Folder> &foldersById,
                  const std::optional<QString> &candidateId)
{
    // The bound ends the walk on a cycle of parents.
    std::optional<QString> current = candidateId;
    for (qsizetype steps = 0; current && steps <= foldersById.size(); ++steps) {
        if (*current == ancestorId)
            return true;
        const auto found = foldersById.constFind(*current);
        current = found == foldersById.cend() ? std::nullopt : found->parentId();
    }
    return false;
}

QStringList collectSubtreeIds(const QString &rootId, const std::vector<Folder> &folders)
{
    const QHash<QString, Folder> byId = indexFoldersById(folders);
    QStringList ids;
    QSet<QString> seen;
    for (const Folder &folder : folders) {
        if (!seen.contains(folder.id()) && isDescendant(rootId, byId, folder.id())) {
            seen.insert(folder.id());
            ids << folder.id();
        }
    }
    return ids;
}

QString newFolderId(const QDateTime &now)
{
    const quint32 random = QRandomGenerator::global()->bounded(quint32(1) << 24);
    return QStringLiteral("fl-") + QString::number(now.toMSecsSinceEpoch(), 36) + QLatin1Char('-')
           + QString::number(random, 36);
}
