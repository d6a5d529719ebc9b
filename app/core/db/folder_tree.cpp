#include "core/db/folder_tree.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <utility>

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

// The folders of a sibling list that were not placed yet, as childless nodes: `placed` keeps a
// list that repeats an id (which the table itself never holds) from leading the walk in a
// circle.
std::vector<FolderNode> unplacedNodes(const std::vector<Folder> &folders, QSet<QString> &placed)
{
    std::vector<FolderNode> nodes;
    nodes.reserve(folders.size());
    for (const Folder &folder : folders) {
        if (placed.contains(folder.id()))
            continue;
        placed.insert(folder.id());
        nodes.emplace_back(folder);
    }
    return nodes;
}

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
    QHash<QString, std::vector<Folder>> childrenOf;
    for (const Folder &folder : folders) {
        if (folder.parentId())
            childrenOf[*folder.parentId()].push_back(folder);
    }
    for (std::vector<Folder> &children : childrenOf)
        std::stable_sort(children.begin(), children.end(), siblingBefore);

    // Each node gets its children when it is taken from the list, the first sibling first, so
    // the nodes are placed in the order a walk down the tree meets them. A node's children are
    // never added to after that, so the addresses kept in the list stay valid.
    QSet<QString> placed;
    std::vector<FolderNode> forest = unplacedNodes(topLevel, placed);
    std::vector<FolderNode *> pending;
    for (auto node = forest.rbegin(); node != forest.rend(); ++node)
        pending.push_back(&*node);
    while (!pending.empty()) {
        FolderNode *node = pending.back();
        pending.pop_back();
        const auto children = childrenOf.constFind(node->folder.id());
        if (children == childrenOf.cend())
            continue;
        node->children = unplacedNodes(*children, placed);
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            pending.push_back(&*child);
    }
    return forest;
}

FolderNode::FolderNode(Folder folder) : folder(std::move(folder)) {}

FolderNode::FolderNode(Folder folder, std::vector<FolderNode> children)
    : folder(std::move(folder)), children(std::move(children))
{
}

FolderNode::FolderNode(const FolderNode &other) : folder(other.folder)
{
    std::vector<std::pair<const FolderNode *, FolderNode *>> pending{{&other, this}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        to->children.reserve(from->children.size());
        for (const FolderNode &child : from->children)
            to->children.emplace_back(child.folder);
        for (std::size_t i = 0; i < from->children.size(); ++i)
            pending.emplace_back(&from->children[i], &to->children[i]);
    }
}

FolderNode &FolderNode::operator=(const FolderNode &other)
{
    if (this != &other)
        *this = FolderNode(other);
    return *this;
}

FolderNode::~FolderNode()
{
    // Each node is taken apart before it goes, so no destructor ever meets a grandchild.
    std::vector<FolderNode> pending = std::move(children);
    while (!pending.empty()) {
        std::vector<FolderNode> below = std::move(pending.back().children);
        pending.pop_back();
        pending.insert(pending.end(), std::make_move_iterator(below.begin()), std::make_move_iterator(below.end()));
    }
}

bool FolderNode::operator==(const FolderNode &other) const
{
    std::vector<std::pair<const FolderNode *, const FolderNode *>> pending{{this, &other}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (!(a->folder == b->folder) || a->children.size() != b->children.size())
            return false;
        for (std::size_t i = 0; i < a->children.size(); ++i)
            pending.emplace_back(&a->children[i], &b->children[i]);
    }
    return true;
}

void walkFolderForest(const std::vector<FolderNode> &forest,
                      const std::function<bool(const FolderNode &node, int depth)> &visit,
                      const FolderChildOrder &childOrder)
{
    // Each list goes on the pending list back to front, so its first node comes off first.
    std::vector<std::pair<const FolderNode *, int>> pending;
    for (auto node = forest.rbegin(); node != forest.rend(); ++node)
        pending.emplace_back(&*node, 0);
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!visit(*node, depth))
            continue;
        if (childOrder) {
            const std::vector<const FolderNode *> children = childOrder(node->children);
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                pending.emplace_back(*child, depth + 1);
        } else {
            for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
                pending.emplace_back(&*child, depth + 1);
        }
    }
}

const FolderNode *findFolderNode(const std::vector<FolderNode> &forest, const QString &folderId)
{
    const FolderNode *found = nullptr;
    walkFolderForest(forest, [&](const FolderNode &node, int) {
        if (!found && node.folder.id() == folderId)
            found = &node;
        return !found;
    });
    return found;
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
    // The children of each id, from the row each id has (the last of a list that repeats it).
    const QHash<QString, Folder> byId = indexFoldersById(folders);
    QHash<QString, QStringList> childrenOf;
    for (auto folder = byId.cbegin(); folder != byId.cend(); ++folder) {
        if (folder->parentId())
            childrenOf[*folder->parentId()].append(folder.key());
    }
    // Down from the root, each folder once, so a loop of parents ends the walk as well.
    QSet<QString> below{rootId};
    QStringList pending{rootId};
    while (!pending.isEmpty()) {
        const auto children = childrenOf.constFind(pending.takeLast());
        if (children == childrenOf.cend())
            continue;
        for (const QString &child : *children) {
            if (!below.contains(child)) {
                below.insert(child);
                pending.append(child);
            }
        }
    }
    QStringList ids;
    QSet<QString> listed;
    for (const Folder &folder : folders) {
        if (below.contains(folder.id()) && !listed.contains(folder.id())) {
            listed.insert(folder.id());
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
