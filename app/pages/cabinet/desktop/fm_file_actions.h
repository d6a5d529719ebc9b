#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// What the desktop file manager does to folders and files beyond selecting them: the folder
// menu's create, rename, red flag, move and delete; the file menu's open, star, red flag,
// move, due date and delete; the due banner's "办结"; adding and removing cabinet tags. Every
// outcome the user should see comes as toastRequested (a ready-to-show text and an icon), and
// only after the write has finished, while this object (the view) still exists.
class LEDRA_APP_EXPORT FmFileActions : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

public:
    explicit FmFileActions(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    // ---- Folders ----
    // The name is trimmed; an empty one says "名称不能为空" and writes nothing. True when written.
    Q_INVOKABLE bool createFolder(const QString &parentId, const QString &name);
    Q_INVOKABLE bool renameFolder(const QString &folderId, const QString &name);
    Q_INVOKABLE void toggleFolderRed(const QString &folderId);
    // The root says "根目录不可删除"; any other folder's subtree is counted and comes back as
    // deleteFolderAsked.
    Q_INVOKABLE void askDeleteFolder(const QString &folderId);
    // Removes the folder with its subtree and files, then selects its parent (the root when it
    // has none) and says "已删除「…」（N 个文件）".
    Q_INVOKABLE void deleteFolder(const QString &folderId);
    // Refused into the folder itself or below it ("目标不能是其自身或其子文件夹").
    Q_INVOKABLE void moveFolder(const QString &folderId, const QString &targetId);

    // ---- Files ----
    // Counts the opening, then asks for the recording player (a recording kept here) or shows
    // the preview page (any other file).
    Q_INVOKABLE void openFile(double fileId);
    Q_INVOKABLE void toggleStar(double fileId);
    Q_INVOKABLE void toggleRed(double fileId);
    // "已移动「…」" only once the file was moved; a target folder that is gone, or a file that
    // is gone, is reported as such and nothing moves.
    Q_INVOKABLE void moveFile(double fileId, const QString &targetId);
    Q_INVOKABLE void setDone(double fileId, bool done);
    // The due banner's "办结": marks the file done and says "已办结".
    Q_INVOKABLE void finishFromBanner(double fileId);
    // Stores the day as set by hand (clearing done and ignored) and says
    // "已设置办理期限 yyyy-MM-dd"; dueSet follows once written.
    Q_INVOKABLE void setDueDate(double fileId, const QDateTime &day);
    Q_INVOKABLE void clearDueDate(double fileId);
    // Tombstone and row in one transaction, then the local copy; clears the selection when the
    // file was selected, and says "已删除「…」".
    Q_INVOKABLE void deleteFile(double fileId);

    // ---- Files shared into the program ----
    // "入库" of a staged file: it becomes a cabinet file of the folder (the root when the folder
    // is gone by the time it is filed) and leaves the staging list; the toast names where it
    // went. A staged copy that is gone is dropped from the list with a warning; a file the
    // cabinet refuses stays listed.
    Q_INVOKABLE void takeInStaged(const QString &itemId, const QString &folderId);

    // ---- Cabinet tags ----
    // The trimmed name; blank does nothing.
    Q_INVOKABLE void addTag(const QString &name);
    // Clears the tag filter first when it is this tag.
    Q_INVOKABLE void removeTag(const QString &name);

signals:
    void toastRequested(const QString &message, const QString &icon);
    void deleteFolderAsked(const QString &folderId, const QString &name, int folders, int files);
    void playerRequested(const QString &name, const QString &path);
    void dueSet(double fileId);
    void dueCleared(double fileId);

private:
    ProviderContainer *providers() const { return m_providers.data(); }
    // The folder's name as the list shows it; the root's name for the root.
    QString folderName(const QString &folderId) const;

    QPointer<ProviderContainer> m_providers;
};
