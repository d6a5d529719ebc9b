#pragma once

#include "core/db/folders_table.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The cabinet's fixed root folder.
inline constexpr char kCabinetRootId[] = "cabinet-root";

// One node of the folder forest: a folder and the nodes of its children in sibling order.
// A tree may be tens of thousands of levels deep (an import can bring any chain of folders),
// so copying, comparing and destroying a node walk its subtree with a list of their own
// instead of calling themselves level by level, which would run out of stack.
struct FolderNode
{
    Folder folder;
    std::vector<FolderNode> children;

    FolderNode() = default;
    explicit FolderNode(Folder folder);
    FolderNode(Folder folder, std::vector<FolderNode> children);
    FolderNode(const FolderNode &other);
    FolderNode(FolderNode &&other) noexcept = default;
    FolderNode &operator=(const FolderNode &other);
    FolderNode &operator=(FolderNode &&other) noexcept = default;
    ~FolderNode();

    bool operator==(const FolderNode &other) const;
};

// The order a walk takes a node's children in (by default the sibling order they have).
using FolderChildOrder = std::function<std::vector<const FolderNode *>(const std::vector<FolderNode> &children)>;

// Calls visit(node, depth) for each node of the forest, depth first, a parent before its
// children (depth 0 at the top level, in the forest's order; children in the given order).
// visit returns whether to go on into the node's children. Needs no stack however deep the
// forest.
void walkFolderForest(const std::vector<FolderNode> &forest,
                      const std::function<bool(const FolderNode &node, int depth)> &visit,
                      const FolderChildOrder &childOrder = {});

// The node of the folder in the forest, or null.
const FolderNode *findFolderNode(const std::vector<FolderNode> &forest, const QString &folderId);

// Pure functions that turn the flat folder rows into the cabinet's tree. Siblings are ordered
// by sort order, then creation time, then id (plain text comparison). Folders whose parent is
// missing count as top-level folders; folders on a cycle of existing parents belong to no tree,
// and no walk ever loops on one. No walk calls itself, so a tree of any depth is safe, and each
// takes time in proportion to the folders.

// The top-level nodes ("cabinet-root" first, then the sibling order), each with its subtree.
std::vector<FolderNode> buildFolderForest(const std::vector<Folder> &folders);

// The folders by id, the form isDescendant looks them up in.
QHash<QString, Folder> indexFoldersById(const std::vector<Folder> &folders);

// True when the candidate is the ancestor itself or lies below it.
bool isDescendant(const QString &ancestorId, const QHash<QString, Folder> &foldersById,
                  const std::optional<QString> &candidateId);

// The root id and every folder below it, in the order of the list; the root itself only
// when it is among the folders. Empty when no folder's chain of parents reaches the root id.
// Goes down from the root through an index of children built once, so it takes time in
// proportion to the folders, however deep the subtree.
QStringList collectSubtreeIds(const QString &rootId, const std::vector<Folder> &folders);

// "fl-", now's epoch milliseconds in base 36, "-" and a random number below 2^24 in base 36.
QString newFolderId(const QDateTime &now);
