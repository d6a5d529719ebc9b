/*
 * Answers where folders and files lie, working on a hash of folders by id and on plain lists.
 * pathChainOf climbs the parent ids, and the path texts are built from its result. A file whose
 * folder id is absent, empty or unknown is treated as lying in the root, both for listing and for
 * its path text. The two count functions look at one level only and take the stored ids as they
 * are.
 */
#include "core/files/cabinet_folders.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

std::vector<Folder> pathChainOf(const QString &folderId, const QHash<QString, Folder> &foldersById)
{
    // Gathered from the folder up and turned round once at the end: putting each ancestor in
    // front would move the whole chain again at every level of a deep tree.
    std::vector<Folder> chain;
    // Ends the walk when parent ids form a loop: with A under B and B under A, starting at A
    // collects A and B, then meets A again and stops, giving B, A.
    QSet<QString> seen;
    auto current = foldersById.constFind(folderId);
    while (current != foldersById.constEnd() && !seen.contains(current->id())) {
        seen.insert(current->id());
        chain.push_back(*current);
        // A reference into the hash entry, valid because the hash is not changed during the walk.
        const std::optional<QString> &parent = current->parentId();
        if (!parent || parent->isEmpty())
            break;
        // An unknown parent id yields the end iterator, which ends the loop; the chain then starts
        // at the last folder that was found.
        current = foldersById.constFind(*parent);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

QString folderPathText(const QString &folderId, const QHash<QString, Folder> &foldersById)
{
    QStringList names;
    for (const Folder &folder : pathChainOf(folderId, foldersById))
        names.append(folder.name());
    return names.join(QStringLiteral(" / "));
}

QString listingFolderOf(const Attachment &file, const QHash<QString, Folder> &foldersById)
{
    const std::optional<QString> &id = file.folderId();
    // The same test as in fileFolderPathText; the two must agree, or a file would list in one
    // folder and show the path of another.
    if (id && !id->isEmpty() && foldersById.contains(*id))
        return *id;
    // The root id is returned even when no folder row carries it, so callers cannot count on
    // finding it in the hash.
    return QString::fromLatin1(kCabinetRootId);
}

QString cabinetRootName(const QHash<QString, Folder> &foldersById)
{
    const auto root = foldersById.constFind(QString::fromLatin1(kCabinetRootId));
    return root != foldersById.constEnd() ? root->name() : QStringLiteral("文件柜");
}

QString fileFolderPathText(const Attachment &file, const QHash<QString, Folder> &foldersById)
{
    const std::optional<QString> &id = file.folderId();
    if (id && !id->isEmpty() && foldersById.contains(*id))
        return folderPathText(*id, foldersById);
    // Only the root's own name, without a separator, since no known folder leads to the file.
    return cabinetRootName(foldersById);
}

QHash<QString, int> directFileCounts(const std::vector<Attachment> &files)
{
    QHash<QString, int> counts;
    for (const Attachment &file : files) {
        // Ids are not checked against existing folders. A folder without files gets no entry at
        // all, so a missing key means zero.
        if (file.folderId() && !file.folderId()->isEmpty())
            ++counts[*file.folderId()];
    }
    return counts;
}

QHash<QString, int> childFolderCounts(const std::vector<Folder> &folders)
{
    QHash<QString, int> counts;
    for (const Folder &folder : folders) {
        // Counts direct children only: a grandchild adds to its own parent and not to the folder
        // above that. Top folders without a parent id are left out.
        if (folder.parentId() && !folder.parentId()->isEmpty())
            ++counts[*folder.parentId()];
    }
    return counts;
}
