#pragma once

#include "app_export.h"
#include "design_system/keyed_list_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

class AppToast;
class Folder;
class ProviderContainer;
struct FolderNode;

// One row of a folder sheet: a folder at its depth in the shown tree.
struct CabinetFolderRow
{
    // A hash of the folder id: rows are matched by it when the tree changes.
    qint64 key = 0;
    QString folderId;
    QString name;
    int depth = 0;
    bool hasChildren = false;
    bool expanded = false;
    bool red = false;
    bool current = false;
    bool blocked = false;

    bool operator==(const CabinetFolderRow &) const = default;
};

inline qint64 keyedListKey(const CabinetFolderRow &row)
{
    return row.key;
}

class LEDRA_APP_EXPORT CabinetFolderRowModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        FolderIdRole = Qt::UserRole + 1,
        NameRole,
        DepthRole,
        HasChildrenRole,
        ExpandedRole,
        RedRole,
        CurrentRole,
        BlockedRole
    };

    explicit CabinetFolderRowModel(QObject *parent = nullptr) : KeyedListModel(parent), m_rows(this) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void replace(const QList<CabinetFolderRow> &rows) { m_rows.replace(rows); }
    const QList<CabinetFolderRow> &rows() const { return m_rows.entries(); }

private:
    KeyedRows<CabinetFolderRow> m_rows;
};

// The rows of the tree sheet shown in the given order: the top-level folders, each followed,
// while expanded, by its children one level deeper (red-flagged children first). Blocked
// folders (a moved folder's own subtree) are marked.
LEDRA_APP_EXPORT QList<CabinetFolderRow> cabinetFolderRows(const std::vector<FolderNode> &forest,
                                                           const QSet<QString> &expanded, const QString &currentId,
                                                           const QSet<QString> &blocked);
// The tree sheet's first expanded set: the root, the current folder and its ancestors.
LEDRA_APP_EXPORT QSet<QString> cabinetInitialExpanded(const QString &currentId, const std::vector<Folder> &folders);

// The folder tree of the phone cabinet's two folder sheets. As the picker ("选择文件夹") it
// marks the current folder and starts with the path to it expanded; a tap picks a folder. As
// the move sheet ("移动到…") it starts with the root expanded and, when a folder is moved,
// blocks that folder's subtree: a tap there says "不能移动到自身或其子文件夹内" and keeps the
// sheet open. The expanded set lives as long as the sheet.
class LEDRA_APP_EXPORT CabinetFolderSheetState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // "pick" or "move".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(QString currentFolderId READ currentFolderId WRITE setCurrentFolderId NOTIFY changed)
    // The folder being moved; empty when a file is moved.
    Q_PROPERTY(QString movingFolderId READ movingFolderId WRITE setMovingFolderId NOTIFY changed)
    Q_PROPERTY(AppToast *toast READ toast WRITE setToast NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(CabinetFolderRowModel *rows READ rows CONSTANT)

public:
    explicit CabinetFolderSheetState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    QString currentFolderId() const { return m_current; }
    void setCurrentFolderId(const QString &id);
    QString movingFolderId() const { return m_moving; }
    void setMovingFolderId(const QString &id);
    AppToast *toast() const;
    void setToast(AppToast *toast);
    QString title() const;
    QString subtitle() const;
    CabinetFolderRowModel *rows() { return &m_rows; }

    Q_INVOKABLE void toggle(const QString &folderId);
    // True when the sheet closes with this folder; false for a blocked folder (said by toast).
    Q_INVOKABLE bool tap(const QString &folderId);
    Q_INVOKABLE QString nameOf(const QString &folderId) const;

signals:
    void changed();

private:
    void start();
    void rebuild();

    QPointer<ProviderContainer> m_providers;
    QPointer<AppToast> m_toast;
    QString m_mode = QStringLiteral("pick");
    QString m_current;
    QString m_moving;
    bool m_started = false;
    QSet<QString> m_expanded;
    QSet<QString> m_blocked;
    CabinetFolderRowModel m_rows;
};
