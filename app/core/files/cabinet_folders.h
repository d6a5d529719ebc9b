#pragma once

#include "core/db/attachments_table.h"
#include "core/db/folder_tree.h"

#include <QHash>
#include <QString>

#include <vector>

// Folder walks of the cabinet views: the path of a folder, the folder a file lists in, and
// the direct counts that the tree and the folder cards show. Pure.

// The folders from the topmost reachable ancestor down to the folder; empty when the id names
// no folder. The walk stops at an empty or unknown parent id and at an id met before.
std::vector<Folder> pathChainOf(const QString &folderId, const QHash<QString, Folder> &foldersById);

// The names of pathChainOf joined by " / "; empty when the id names no folder.
QString folderPathText(const QString &folderId, const QHash<QString, Folder> &foldersById);

// The folder a cabinet file lists in: its folder id when that names a folder, else the root.
QString listingFolderOf(const Attachment &file, const QHash<QString, Folder> &foldersById);

// The text of where a file lies: folderPathText of its folder when that is known, else the
// root's name ("文件柜" without a root row).
QString fileFolderPathText(const Attachment &file, const QHash<QString, Folder> &foldersById);

// The root's name, "文件柜" without a root row.
QString cabinetRootName(const QHash<QString, Folder> &foldersById);

// For each folder id, the cabinet files lying directly in it (by their folder id as stored;
// files with no folder are not counted).
QHash<QString, int> directFileCounts(const std::vector<Attachment> &files);

// For each folder id, the folders whose parent it is.
QHash<QString, int> childFolderCounts(const std::vector<Folder> &folders);
