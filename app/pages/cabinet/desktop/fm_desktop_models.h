#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "core/db/folder_tree.h"
#include "design_system/keyed_list_model.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// The lines of the desktop file manager's lists, made once per change in C++, and the list
// models that follow them in place by id.

// The key of a folder's line: folder ids are texts, the rows helper keys by number.
qint64 fmFolderKey(const QString &folderId);

// One visible row of the folder tree.
struct FmTreeLine
{
    QString id;
    QString name;
    int depth = 0;
    // "🗄️" for the root, "📂" for a folder with nothing directly in it, else "📁".
    QString glyph;
    int count = 0;
    bool hasChildren = false;
    bool expanded = false;
    bool red = false;
    // In the move dialog: the folder being moved or one below it.
    bool blocked = false;

    bool operator==(const FmTreeLine &) const = default;
};

inline qint64 keyedListKey(const FmTreeLine &line)
{
    return fmFolderKey(line.id);
}

// For each folder, the cabinet files filed directly in it plus its child folders; files
// without a known folder count for the root.
LEDRA_APP_EXPORT QHash<QString, int> fmDirectCounts(const std::vector<Attachment> &files,
                                                    const std::vector<Folder> &folders);

// The rows the tree shows: every node of the forest whose ancestors are all expanded, in
// forest order.
LEDRA_APP_EXPORT QList<FmTreeLine> fmTreeLines(const std::vector<FolderNode> &forest, const QSet<QString> &expanded,
                                               const QHash<QString, int> &directCounts);

// The rows of the move dialog: every folder of the forest, all levels open; "🗄️" for the
// root, "📁" for a folder with child folders, "📂" without. When a folder is being moved, it
// and every folder below it are blocked.
LEDRA_APP_EXPORT QList<FmTreeLine> fmMoveTargetLines(const std::vector<FolderNode> &forest,
                                                     const QString &movingFolderId);

// One folder card of the file area.
struct FmFolderCardLine
{
    QString id;
    QString name;
    QString glyph;
    // "2 个子文件夹 · 3 个文件", or "空文件夹".
    QString summary;
    bool red = false;

    bool operator==(const FmFolderCardLine &) const = default;
};

inline qint64 keyedListKey(const FmFolderCardLine &line)
{
    return fmFolderKey(line.id);
}

LEDRA_APP_EXPORT FmFolderCardLine fmFolderCardLine(const FolderNode &node, int directFiles);

// One file of the file area (tables and thumbnails) or of the due banner.
struct FmFileLine
{
    qint64 id = 0;
    QString name;
    QString typeLabel;
    QColor typeColor;
    QString category;
    QString sizeText;
    QString createdText;
    // The last opening as MM-dd, "—" when never opened.
    QString lastOpenText;
    bool star = false;
    bool red = false;
    QString dueText;
    // The due badge's style name; empty without a badge.
    QString dueStyle;
    // The first two tags, and "+N" for the others.
    QStringList tags;
    QString moreTags;

    bool operator==(const FmFileLine &) const = default;
};

inline qint64 keyedListKey(const FmFileLine &line)
{
    return line.id;
}

// The sizes of files read once per path: a list of thousands of files does not look at the
// disk again on every change.
class LEDRA_APP_EXPORT FmSizeCache
{
public:
    QString sizeText(const Attachment &file);

private:
    QHash<qint64, std::pair<QString, QString>> m_texts;
};

LEDRA_APP_EXPORT FmFileLine fmFileLine(const Attachment &file, const QDateTime &now, FmSizeCache &sizes);

// The lines of files made before, kept while their row stays the same: a change to one file
// of thousands makes one line again, not all of them.
class LEDRA_APP_EXPORT FmLineCache
{
public:
    const FmFileLine &line(const Attachment &file, const QDateTime &now);

private:
    struct Entry
    {
        Attachment file;
        FmFileLine line;
    };
    std::unordered_map<qint64, Entry> m_entries;
    FmSizeCache m_sizes;
    QDateTime m_now;
};

// A line of the due banner: a group title or a file of that group.
struct FmDueLine
{
    qint64 key = 0;
    bool isTitle = false;
    // "overdue" or "soon".
    QString group;
    QString title;
    FmFileLine file;

    bool operator==(const FmDueLine &) const = default;
};

inline qint64 keyedListKey(const FmDueLine &line)
{
    return line.key;
}

// Lists of lines as QML models; roles are the lines' fields by name.
class LEDRA_APP_EXPORT FmTreeModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit FmTreeModel(QObject *parent = nullptr) : KeyedListModel(parent), m_rows(this) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void replace(const QList<FmTreeLine> &lines) { m_rows.replace(lines); }
    const QList<FmTreeLine> &lines() const { return m_rows.entries(); }

private:
    KeyedRows<FmTreeLine> m_rows;
};

class LEDRA_APP_EXPORT FmFolderCardModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit FmFolderCardModel(QObject *parent = nullptr) : KeyedListModel(parent), m_rows(this) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void replace(const QList<FmFolderCardLine> &lines) { m_rows.replace(lines); }
    const QList<FmFolderCardLine> &lines() const { return m_rows.entries(); }

private:
    KeyedRows<FmFolderCardLine> m_rows;
};

class LEDRA_APP_EXPORT FmFileListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit FmFileListModel(QObject *parent = nullptr) : KeyedListModel(parent), m_rows(this) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void replace(const QList<FmFileLine> &lines) { m_rows.replace(lines); }
    const QList<FmFileLine> &lines() const { return m_rows.entries(); }

private:
    KeyedRows<FmFileLine> m_rows;
};

class LEDRA_APP_EXPORT FmDueModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit FmDueModel(QObject *parent = nullptr) : KeyedListModel(parent), m_rows(this) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void replace(const QList<FmDueLine> &lines) { m_rows.replace(lines); }
    const QList<FmDueLine> &lines() const { return m_rows.entries(); }

private:
    KeyedRows<FmDueLine> m_rows;
};
