#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class AppToast;
class ProviderContainer;

// What the phone cabinet's action sheets and dialogs write, and their toasts. It lives with
// the view that opened the sheets, so a toast that follows a write is shown only while that
// view is. A sheet keeps the row as it was when it opened: the labels of its rows and the
// words of the toasts after a toggle come from that copy (passed in as `was…`).
class LEDRA_APP_EXPORT CabinetActionsState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppToast *toast READ toast WRITE setToast NOTIFY changed)

public:
    explicit CabinetActionsState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    AppToast *toast() const;
    void setToast(AppToast *toast);

    // The folder as loaded now: {id, name, red, root, title}; empty when no folder has the id.
    Q_INVOKABLE QVariantMap folderSnapshot(const QString &folderId) const;
    // The rows {key, label, icon, tone, action} of the folder actions.
    Q_INVOKABLE QVariantList folderActions(const QVariantMap &folder) const;
    // The file as loaded now: {id, name, path, starred, red, done, hasDue, dueText, due};
    // empty when it is gone.
    Q_INVOKABLE QVariantMap fileSnapshot(double fileId) const;
    Q_INVOKABLE QVariantList fileActions(const QVariantMap &file) const;

    // "新建子文件夹" and "重命名" of the name dialog; blank names change nothing.
    Q_INVOKABLE void createFolder(const QString &parentId, const QString &name);
    Q_INVOKABLE void renameFolder(const QString &folderId, const QString &name);
    Q_INVOKABLE void toggleFolderRed(const QString &folderId, bool wasRed);
    // Counts the folder's subtree, then asks through folderDeleteAsked.
    Q_INVOKABLE void askDeleteFolder(const QString &folderId, const QString &name);
    Q_INVOKABLE void deleteFolder(const QString &folderId, const QString &name);

    // The rename dialog's answer: written when not blank and not the old name.
    Q_INVOKABLE void renameFile(double fileId, const QString &oldName, const QString &name);
    Q_INVOKABLE void toggleStar(double fileId, bool wasStarred);
    Q_INVOKABLE void toggleRed(double fileId, bool wasRed);
    Q_INVOKABLE QString deleteFilePrompt(const QString &name) const;
    Q_INVOKABLE void deleteFile(double fileId);

    // A pick of the move sheet.
    Q_INVOKABLE void moveFile(double fileId, const QString &targetId, const QString &targetName);
    Q_INVOKABLE void moveFolder(const QString &folderId, const QString &targetId, const QString &targetName);

    // The due sheet's writes.
    Q_INVOKABLE void setDueDate(double fileId, const QDateTime &day);
    Q_INVOKABLE void toggleDone(double fileId, bool wasDone, const QString &name);
    Q_INVOKABLE void clearDueDate(double fileId);

signals:
    void changed();
    // The delete confirmation's text, once the subtree is counted.
    void folderDeleteAsked(const QString &folderId, const QString &name, const QString &text);

private:
    void say(const QString &message, const QString &icon) const;
    void fail(const QString &error) const;

    QPointer<ProviderContainer> m_providers;
    QPointer<AppToast> m_toast;
};
