#include "pages/cabinet/desktop/fm_desktop_models.h"

#include "core/files/cabinet_due.h"
#include "core/files/cabinet_file_info.h"
#include "core/tasks/task_search.h"
#include "core/utils/date_utils.h"
#include "design_system/fm_tokens.h"

#include <QStringList>

qint64 fmFolderKey(const QString &folderId)
{
    return qint64(qHash(folderId));
}

QHash<QString, int> fmDirectCounts(const std::vector<Attachment> &files, const std::vector<Folder> &folders)
{
    QSet<QString> known;
    for (const Folder &folder : folders)
        known.insert(folder.id());
    const QString root = QString::fromLatin1(kCabinetRootId);
    QHash<QString, int> counts;
    for (const Attachment &file : files) {
        const std::optional<QString> &id = file.folderId();
        ++counts[id && known.contains(*id) ? *id : root];
    }
    for (const Folder &folder : folders) {
        if (folder.parentId() && !folder.parentId()->isEmpty())
            ++counts[*folder.parentId()];
    }
    return counts;
}

QList<FmTreeLine> fmTreeLines(const std::vector<FolderNode> &forest, const QSet<QString> &expanded,
                              const QHash<QString, int> &directCounts)
{
    QList<FmTreeLine> lines;
    walkFolderForest(forest, [&](const FolderNode &node, int depth) {
        const QString &id = node.folder.id();
        const int count = directCounts.value(id);
        FmTreeLine line;
        line.id = id;
        line.name = node.folder.name();
        line.depth = depth;
        line.glyph = id == QLatin1String(kCabinetRootId) ? QStringLiteral("🗄️")
                                                         : (count == 0 ? QStringLiteral("📂") : QStringLiteral("📁"));
        line.count = count;
        line.hasChildren = !node.children.empty();
        line.expanded = expanded.contains(id);
        line.red = node.folder.redFlag();
        lines.append(line);
        return line.expanded;
    });
    return lines;
}

QList<FmTreeLine> fmMoveTargetLines(const std::vector<FolderNode> &forest, const QString &movingFolderId)
{
    QList<FmTreeLine> lines;
    // The depth of the moving folder while the walk is inside its subtree, else -1: the walk
    // goes down depth first, so the first line at that depth or above has left the subtree.
    int movingDepth = -1;
    walkFolderForest(forest, [&](const FolderNode &node, int depth) {
        const QString &id = node.folder.id();
        if (movingDepth >= 0 && depth <= movingDepth)
            movingDepth = -1;
        if (movingDepth < 0 && !movingFolderId.isEmpty() && id == movingFolderId)
            movingDepth = depth;
        FmTreeLine line;
        line.id = id;
        line.name = node.folder.name();
        line.depth = depth;
        line.glyph = id == QLatin1String(kCabinetRootId)
                         ? QStringLiteral("🗄️")
                         : (node.children.empty() ? QStringLiteral("📂") : QStringLiteral("📁"));
        line.hasChildren = !node.children.empty();
        line.expanded = true;
        line.red = node.folder.redFlag();
        line.blocked = movingDepth >= 0;
        lines.append(line);
        return true;
    });
    return lines;
}

FmFolderCardLine fmFolderCardLine(const FolderNode &node, int directFiles)
{
    const int subfolders = int(node.children.size());
    QStringList parts;
    if (subfolders > 0)
        parts << QStringLiteral("%1 个子文件夹").arg(subfolders);
    if (directFiles > 0)
        parts << QStringLiteral("%1 个文件").arg(directFiles);
    FmFolderCardLine line;
    line.id = node.folder.id();
    line.name = node.folder.name();
    line.glyph = subfolders > 0 || directFiles > 0 ? QStringLiteral("📁") : QStringLiteral("📂");
    line.summary = parts.isEmpty() ? QStringLiteral("空文件夹") : parts.join(QStringLiteral(" · "));
    line.red = node.folder.redFlag();
    return line;
}

QString FmSizeCache::sizeText(const Attachment &file)
{
    const auto found = m_texts.constFind(file.id());
    if (found != m_texts.constEnd() && found->first == file.path())
        return found->second;
    const QString text = fileSizeText(file);
    m_texts.insert(file.id(), {file.path(), text});
    return text;
}

FmFileLine fmFileLine(const Attachment &file, const QDateTime &now, FmSizeCache &sizes)
{
    const QString ext = fileExtOf(file.name());
    FmFileLine line;
    line.id = file.id();
    line.name = file.name();
    line.typeLabel = typeLabelOf(ext);
    line.typeColor = FmTokens::typeColorOf(ext);
    line.category = typeCategoryLabel(ext);
    line.sizeText = sizes.sizeText(file);
    line.createdText = fmtMd(file.createdAt());
    line.lastOpenText = file.lastOpenAt() ? fmtMd(*file.lastOpenAt()) : QStringLiteral("—");
    line.star = file.starFlag();
    line.red = file.redFlag();
    if (const std::optional<FmDueBadge> badge = fmDueBadgeOf(file, now)) {
        line.dueText = badge->text;
        line.dueStyle = nameOf(badge->style);
    }
    const QStringList tags = parseAttachmentTags(file.tags());
    line.tags = tags.mid(0, 2);
    if (tags.size() > 2)
        line.moreTags = QStringLiteral("+%1").arg(tags.size() - 2);
    return line;
}

const FmFileLine &FmLineCache::line(const Attachment &file, const QDateTime &now)
{
    if (now != m_now) {
        m_entries.clear();
        m_now = now;
    }
    const auto found = m_entries.find(file.id());
    if (found != m_entries.end() && found->second.file == file)
        return found->second.line;
    FmFileLine made = fmFileLine(file, now, m_sizes);
    return m_entries.insert_or_assign(file.id(), Entry{file, std::move(made)}).first->second.line;
}

// ---- Models ----

namespace {

enum TreeRole {
    TreeId = Qt::UserRole + 1,
    TreeName,
    TreeDepth,
    TreeGlyph,
    TreeCount,
    TreeHasChildren,
    TreeExpanded,
    TreeRed,
    TreeBlocked
};
enum CardRole { CardId = Qt::UserRole + 1, CardName, CardGlyph, CardSummary, CardRed };
enum FileRole {
    FileId = Qt::UserRole + 1,
    FileName,
    FileTypeLabel,
    FileTypeColor,
    FileCategory,
    FileSize,
    FileCreated,
    FileLastOpen,
    FileStar,
    FileRed,
    FileDueText,
    FileDueStyle,
    FileTags,
    FileMoreTags
};
enum DueRole { DueKey = Qt::UserRole + 100, DueIsTitle, DueGroup, DueTitle };

QVariant fileRole(const FmFileLine &line, int role)
{
    switch (role) {
    case FileId:
        return double(line.id);
    case FileName:
        return line.name;
    case FileTypeLabel:
        return line.typeLabel;
    case FileTypeColor:
        return line.typeColor;
    case FileCategory:
        return line.category;
    case FileSize:
        return line.sizeText;
    case FileCreated:
        return line.createdText;
    case FileLastOpen:
        return line.lastOpenText;
    case FileStar:
        return line.star;
    case FileRed:
        return line.red;
    case FileDueText:
        return line.dueText;
    case FileDueStyle:
        return line.dueStyle;
    case FileTags:
        return line.tags;
    case FileMoreTags:
        return line.moreTags;
    default:
        return {};
    }
}

QHash<int, QByteArray> fileRoles()
{
    return {{FileId, "fileId"},           {FileName, "name"},
            {FileTypeLabel, "typeLabel"}, {FileTypeColor, "typeColor"},
            {FileCategory, "category"},   {FileSize, "sizeText"},
            {FileCreated, "createdText"}, {FileLastOpen, "lastOpenText"},
            {FileStar, "star"},           {FileRed, "red"},
            {FileDueText, "dueText"},     {FileDueStyle, "dueStyle"},
            {FileTags, "tags"},           {FileMoreTags, "moreTags"}};
}

}  // namespace

QVariant FmTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const FmTreeLine &line = m_rows[index.row()];
    switch (role) {
    case TreeId:
        return line.id;
    case TreeName:
        return line.name;
    case TreeDepth:
        return line.depth;
    case TreeGlyph:
        return line.glyph;
    case TreeCount:
        return line.count;
    case TreeHasChildren:
        return line.hasChildren;
    case TreeExpanded:
        return line.expanded;
    case TreeRed:
        return line.red;
    case TreeBlocked:
        return line.blocked;
    default:
        return {};
    }
}

QHash<int, QByteArray> FmTreeModel::roleNames() const
{
    return {{TreeId, "folderId"},       {TreeName, "name"},   {TreeDepth, "depth"},
            {TreeGlyph, "glyph"},       {TreeCount, "count"}, {TreeHasChildren, "hasChildren"},
            {TreeExpanded, "expanded"}, {TreeRed, "red"},     {TreeBlocked, "blocked"}};
}

QVariant FmFolderCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const FmFolderCardLine &line = m_rows[index.row()];
    switch (role) {
    case CardId:
        return line.id;
    case CardName:
        return line.name;
    case CardGlyph:
        return line.glyph;
    case CardSummary:
        return line.summary;
    case CardRed:
        return line.red;
    default:
        return {};
    }
}

QHash<int, QByteArray> FmFolderCardModel::roleNames() const
{
    return {{CardId, "folderId"}, {CardName, "name"}, {CardGlyph, "glyph"}, {CardSummary, "summary"}, {CardRed, "red"}};
}

QVariant FmFileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    return fileRole(m_rows[index.row()], role);
}

QHash<int, QByteArray> FmFileListModel::roleNames() const
{
    return fileRoles();
}

QVariant FmDueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const FmDueLine &line = m_rows[index.row()];
    switch (role) {
    case DueKey:
        return double(line.key);
    case DueIsTitle:
        return line.isTitle;
    case DueGroup:
        return line.group;
    case DueTitle:
        return line.title;
    default:
        return fileRole(line.file, role);
    }
}

QHash<int, QByteArray> FmDueModel::roleNames() const
{
    QHash<int, QByteArray> roles = fileRoles();
    roles.insert(DueKey, "lineKey");
    roles.insert(DueIsTitle, "isTitle");
    roles.insert(DueGroup, "group");
    roles.insert(DueTitle, "title");
    return roles;
}
