#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "core/db/folders_table.h"
#include "pages/cabinet/desktop/fm_desktop_models.h"
#include "providers/share_in_list_model.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

class ProviderContainer;

// The desktop file manager's tree and file list pane: the folder tree, the breadcrumb, the
// view switch, the sort menu, the search text, the tag chips, the due banner and the file
// area (subfolder cards and the visible files). The choices live in the file manager's view
// state (FmViewState), kept by the container, so they are still there when the cabinet section
// is shown again; this class turns them and the cabinet's streams into lines once per change. The search text alone starts
// empty with each view, as its field does. A selected folder that goes (deleted elsewhere)
// gives way to its nearest ancestor still there.
class LEDRA_APP_EXPORT FileManagerDesktopState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(FmTreeModel *tree READ tree CONSTANT)
    Q_PROPERTY(FmFolderCardModel *subfolders READ subfolders CONSTANT)
    Q_PROPERTY(FmFileListModel *files READ files CONSTANT)
    Q_PROPERTY(FmDueModel *due READ due CONSTANT)
    Q_PROPERTY(QString selectedFolderId READ selectedFolderId NOTIFY selectionChanged)
    // The selected file's id, or -1.
    Q_PROPERTY(double selectedFileId READ selectedFileId NOTIFY selectionChanged)
    // {folderId, name} from the root down to the selected folder.
    Q_PROPERTY(QVariantList breadcrumb READ breadcrumb NOTIFY treeChanged)
    Q_PROPERTY(QString viewMode READ viewMode WRITE setViewMode NOTIFY choicesChanged)
    Q_PROPERTY(QString sortMode READ sortMode WRITE setSortMode NOTIFY choicesChanged)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY choicesChanged)
    // {name, label} in the order of the switch and of the menu.
    Q_PROPERTY(QVariantList viewModes READ viewModes CONSTANT)
    Q_PROPERTY(QVariantList sortModes READ sortModes CONSTANT)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY choicesChanged)
    Q_PROPERTY(QString tagFilter READ tagFilter WRITE setTagFilter NOTIFY choicesChanged)
    // {label, kind ("all", "tag", "add"), selected}.
    Q_PROPERTY(QVariantList tagChips READ tagChips NOTIFY choicesChanged)
    Q_PROPERTY(int subfolderCount READ subfolderCount NOTIFY listChanged)
    Q_PROPERTY(int fileCount READ fileCount NOTIFY listChanged)
    Q_PROPERTY(bool filterActive READ filterActive NOTIFY choicesChanged)
    // Neither subfolders nor visible files: the empty hint stands in the file area.
    Q_PROPERTY(bool areaEmpty READ areaEmpty NOTIFY listChanged)
    Q_PROPERTY(int dueCount READ dueCount NOTIFY dueChanged)
    Q_PROPERTY(QString selectedFolderName READ selectedFolderName NOTIFY treeChanged)
    // The files shared into the program that wait for a place ("待分配"), in order of arrival;
    // "入库" files them into the selected folder.
    Q_PROPERTY(ShareInListModel *staging READ staging CONSTANT)
    Q_PROPERTY(int stagingCount READ stagingCount NOTIFY stagingChanged)
    // "📥 待分配（N）· 微信/系统分享件".
    Q_PROPERTY(QString stagingTitle READ stagingTitle NOTIFY stagingChanged)

public:
    explicit FileManagerDesktopState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    FmTreeModel *tree() { return &m_tree; }
    FmFolderCardModel *subfolders() { return &m_subfolders; }
    FmFileListModel *files() { return &m_files; }
    FmDueModel *due() { return &m_due; }
    QString selectedFolderId() const;
    double selectedFileId() const;
    QVariantList breadcrumb() const { return m_breadcrumb; }
    QString viewMode() const;
    void setViewMode(const QString &name);
    QString sortMode() const;
    void setSortMode(const QString &name);
    QString sortLabel() const;
    QVariantList viewModes() const;
    QVariantList sortModes() const;
    QString searchQuery() const;
    void setSearchQuery(const QString &text);
    QString tagFilter() const;
    void setTagFilter(const QString &tag);
    QVariantList tagChips() const;
    int subfolderCount() const { return m_subfolders.rowCount(); }
    int fileCount() const { return m_files.rowCount(); }
    bool filterActive() const;
    bool areaEmpty() const { return subfolderCount() == 0 && fileCount() == 0; }
    int dueCount() const { return m_dueCount; }
    QString selectedFolderName() const;
    ShareInListModel *staging() { return &m_staging; }
    int stagingCount() const { return int(m_staging.tiles().size()); }
    QString stagingTitle() const;

    // A tap on a tree row: a folder with child folders opens or closes first; then it is selected.
    Q_INVOKABLE void tapTreeNode(const QString &folderId);
    Q_INVOKABLE void toggleExpanded(const QString &folderId);
    // The breadcrumb and the folder cards.
    Q_INVOKABLE void selectFolder(const QString &folderId);
    Q_INVOKABLE void selectFile(double fileId);
    // A tap on a due banner row: the file's folder, then the file.
    Q_INVOKABLE void locateFile(double fileId);
    // A tap on a chip: "全部" clears the filter, a tag sets it or clears it when it was set.
    Q_INVOKABLE void tapChip(const QString &label);
    // The name of a folder for the name dialog: the root's name ("文件柜" without a root row),
    // another folder's name, "…" for an unknown one.
    Q_INVOKABLE QString folderDisplayName(const QString &folderId) const;
    // True when the folder is the root.
    Q_INVOKABLE bool isRoot(const QString &folderId) const;
    Q_INVOKABLE bool folderRed(const QString &folderId) const;
    // {name, star, red} of a cabinet file as stored now; empty values for an unknown id.
    Q_INVOKABLE QVariantMap fileInfo(double fileId) const;

    const QHash<QString, Folder> &foldersById() const { return m_foldersById; }

signals:
    void selectionChanged();
    void treeChanged();
    void choicesChanged();
    void listChanged();
    void dueChanged();
    void stagingChanged();

private:
    void rebuildTree();
    // When the selected folder has gone, selects its nearest ancestor still there (the root at
    // last); true when it did.
    bool leaveMissingFolder();
    void rebuildArea();
    void rebuildFiles();
    void rebuildDue();
    void rebuildStaging();
    const std::vector<Folder> &folders() const;

    QPointer<ProviderContainer> m_providers;
    QHash<QString, Folder> m_foldersById;
    QVariantList m_breadcrumb;
    FmTreeModel m_tree;
    FmFolderCardModel m_subfolders;
    FmFileListModel m_files;
    FmDueModel m_due;
    ShareInListModel m_staging;
    FmLineCache m_lines;
    int m_dueCount = 0;
};
