#pragma once

#include "core/db/folders_table.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The cabinet's fixed root folder.
inline constexpr char kCabinetRootId[] = "cabinet-root";

// One node of the folder forest: a folder and the nodes of its children in sibling order.
struct FolderNode
{
    Folder folder;
    std::vector<FolderNode> children;

    bool operator==(const FolderNode &) const = default;
};

// Pure functions that turn the flat folder rows into the cabinet's tree. Siblings are ordered
// by sort order, then creation time, then id (plain text comparison). Folders whose parent is
// missing count as top-level folders; folders on a cycle of existing parents belong to no tree,
// and no walk ever loops on one.

// The top-level nodes ("cabinet-root" first, then the sibling order), each with its subtree.
std::vector<FolderNode> buildFolderForest(const std::vector<Folder> &folders);

// The folders by id, the form isDescendant looks them up in.
QHash<QString, Folder> indexFoldersById(const std::vector<Folder> &folders);

// True when the candidate is the ancestor itself or lies below it.
bool isDescendant(const QString &ancestorId, const QHash<QString, Folder> &foldersById,
                  const std::optional<QString> &candidateId);

// The root id and every folder below it, in the order of the list; the root itself only
// when it is among the folders. Empty when no folder's chain of parents reaches the root id.
QStringList collectSubtreeIds(const QString &rootId, const std::vector<Folder> &folders);

// "fl-", now's epoch milliseconds in base 36, "-" and a random number below 2^24 in base 36.
QString newFolderId(const QDateTime &now);
