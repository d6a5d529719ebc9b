#pragma once

#include "app_export.h"
#include "pages/cabinet/phone/cabinet_line_model.h"
#include "providers/provider_container.h"
#include "providers/provider_value.h"

#include "core/db/attachments_table.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class AppToast;
class Folder;
class ProviderContainer;

// The phone cabinet view (the files mode of the records tab): one folder at a time with its
// breadcrumb, subfolder chips and files, or, while the search text is not blank, the files
// of the whole cabinet whose names hold it; above the folder the starred files, the due card
// and, at the root, the files shared into the program waiting to be taken in. The folder,
// the sort order and the search text live in the container for the whole run. Every list is
// sorted and filtered here once per change of its data, on the stored rows; the models make
// a row's texts when a view first shows it and keep them until that row or the day changes.
class LEDRA_APP_EXPORT CabinetViewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppToast *toast READ toast WRITE setToast NOTIFY toastChanged)
    Q_PROPERTY(QString currentFolderId READ currentFolderId NOTIFY folderChanged)
    Q_PROPERTY(QString breadcrumbText READ breadcrumbText NOTIFY folderChanged)
    // The search text as kept for the run; the field shows it when it is made.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchChanged)
    // "name", "date" or "smart", and the button's label ("名称", "日期", "智能排序").
    Q_PROPERTY(QString sortName READ sortName NOTIFY sortChanged)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY sortChanged)
    // {name, label, current} of the sort menu, in menu order.
    Q_PROPERTY(QVariantList sortOptions READ sortOptions NOTIFY sortChanged)
    // "📄 搜索结果（N）" while searching, else "📄 文件（N）".
    Q_PROPERTY(QString filesTitle READ filesTitle NOTIFY contentChanged)
    Q_PROPERTY(QString searchEmptyText READ searchEmptyText NOTIFY contentChanged)
    Q_PROPERTY(bool searchEmpty READ searchEmpty NOTIFY contentChanged)
    Q_PROPERTY(bool folderEmpty READ folderEmpty NOTIFY contentChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY contentChanged)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY contentChanged)
    // {id, name, red} of the current folder's children, red-flagged first.
    Q_PROPERTY(QVariantList subfolders READ subfolders NOTIFY contentChanged)
    Q_PROPERTY(QString subfoldersTitle READ subfoldersTitle NOTIFY contentChanged)
    // {id, name, sizeText} of the staged shared-in files; shown at the root only.
    Q_PROPERTY(QVariantList staging READ staging NOTIFY contentChanged)
    Q_PROPERTY(QString stagingTitle READ stagingTitle NOTIFY contentChanged)
    Q_PROPERTY(int starCount READ starCount NOTIFY contentChanged)
    Q_PROPERTY(int overdueCount READ overdueCount NOTIFY contentChanged)
    Q_PROPERTY(int soonCount READ soonCount NOTIFY contentChanged)
    Q_PROPERTY(CabinetLineModel *files READ files CONSTANT)
    Q_PROPERTY(CabinetLineModel *starred READ starred CONSTANT)
    Q_PROPERTY(CabinetLineModel *due READ due CONSTANT)

public:
    explicit CabinetViewState(QObject *parent = nullptr);
    ~CabinetViewState() override;

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    AppToast *toast() const;
    void setToast(AppToast *toast);
    QString currentFolderId() const;
    QString breadcrumbText() const { return m_breadcrumb; }
    QString searchText() const;
    void setSearchText(const QString &text);
    bool searching() const { return !searchText().trimmed().isEmpty(); }
    QString sortName() const;
    QString sortLabel() const;
    QVariantList sortOptions() const;
    QString filesTitle() const;
    QString searchEmptyText() const;
    bool searchEmpty() const { return searching() && m_files.rowCount() == 0; }
    bool folderEmpty() const { return m_folderEmpty; }
    QString emptyTitle() const;
    QString emptyHint() const;
    QVariantList subfolders() const { return m_subfolders; }
    QString subfoldersTitle() const;
    QVariantList staging() const { return m_staging; }
    QString stagingTitle() const;
    int starCount() const { return m_starred.rowCount(); }
    int overdueCount() const { return m_overdue; }
    int soonCount() const { return m_soon; }
    CabinetLineModel *files() { return &m_files; }
    CabinetLineModel *starred() { return &m_starred; }
    CabinetLineModel *due() { return &m_due; }

    // A tap on a subfolder chip or a pick in the folder picker.
    Q_INVOKABLE void openFolder(const QString &folderId);
    Q_INVOKABLE void setSort(const QString &name);
    // Counts the opening, then asks for the player (a recording) or the preview.
    Q_INVOKABLE void openFile(double fileId);
    // "打开" of the due card: counts the opening and asks for the preview, recordings too.
    Q_INVOKABLE void openFilePreview(double fileId);
    // "办结" of the due card.
    Q_INVOKABLE void finishFile(double fileId);
    // "入库": the staged file becomes a cabinet file in the root, then leaves the staging list.
    Q_INVOKABLE void takeIn(const QString &stagedId);

    // The file as the list saw it last; none when it is gone.
    std::optional<Attachment> fileOf(qint64 id) const;

signals:
    void toastChanged();
    void folderChanged();
    void searchChanged();
    void sortChanged();
    void contentChanged();
    void previewRequested(double fileId);
    void playerRequested(double fileId, const QString &name, const QString &path);

private:
    void watchFolderFiles();
    void rebuild();
    // When the open folder has gone, opens its nearest ancestor that is still there (the
    // root at last); true when it moved.
    bool leaveMissingFolder(const QHash<QString, Folder> &byId);
    void rebuildStarsAndDue();
    void rebuildStaging();
    void say(const QString &message, const QString &icon) const;

    QPointer<ProviderContainer> m_providers;
    QPointer<AppToast> m_toast;
    // The open folder's files, held while the folder is open.
    StreamLease<std::vector<Attachment>> m_folderFiles;
    QMetaObject::Connection m_folderFilesLink;
    QString m_breadcrumb;
    bool m_folderEmpty = false;
    QVariantList m_subfolders;
    // The ids from the root down to the open folder, as last seen: where to return to when
    // the open folder goes.
    QStringList m_openPath;
    QVariantList m_staging;
    int m_overdue = 0;
    int m_soon = 0;
    CabinetLineModel m_files;
    CabinetLineModel m_starred;
    CabinetLineModel m_due;
};
