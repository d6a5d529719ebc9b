#pragma once

#include "app_export.h"
#include "core/devices/external_attachment_importer.h"
#include "core/devices/external_input.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppToast;
class ProviderContainer;

// What the toasts say of a folder that went before files could be filed into it: "「公文」已删除",
// or "原文件夹已不存在" when its name was no longer known.
LEDRA_APP_EXPORT QString fmGoneFolderText(const QString &folderName);

// Files dropped on the window or pasted while the desktop file manager is shown become cabinet
// files of its open folder. The state takes the window's drop and paste events while it lives
// (the screen made last gets them), shows the drop scrim while files hover, imports at most 5
// files at a time (one import at a time; input meanwhile is dropped) and reports the outcome,
// what it could not take included, in one toast.
class LEDRA_APP_EXPORT FmFileDropState : public QObject, public QQmlParserStatus, public ExternalInputListener
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString folderId READ folderId WRITE setFolderId NOTIFY folderChanged)
    Q_PROPERTY(QString folderName READ folderName WRITE setFolderName NOTIFY folderChanged)
    Q_PROPERTY(AppToast *toast READ toast WRITE setToast NOTIFY toastChanged)
    Q_PROPERTY(bool dropHover READ dropHover NOTIFY dropHoverChanged)
    Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)

public:
    explicit FmFileDropState(QObject *parent = nullptr);
    ~FmFileDropState() override;

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QString folderId() const { return m_folderId; }
    void setFolderId(const QString &folderId);
    QString folderName() const { return m_folderName; }
    void setFolderName(const QString &name);
    AppToast *toast() const;
    void setToast(AppToast *toast);
    bool dropHover() const { return m_dropHover; }
    bool importing() const { return m_importing; }

    void onExternalInput(const ExternalInputEvent &event) override;

    // "已放入「公文」2 个文件 · 跳过 1 项（1 个无法读取）", or "未放入文件 · " and the notes. When
    // the folder was deleted during the import, where the files went instead: "「公文」已删除，
    // 已放入「文件柜」2 个文件", with "（另 1 个随文件夹删除）" for files filed before it went. An
    // empty folder name stands for a folder already gone when the files came.
    static QString toastText(const QString &folderName, const QString &rootName, const ExternalImportOutcome &outcome,
                             int overLimit, int unreadable);

signals:
    void folderChanged();
    void toastChanged();
    void dropHoverChanged();
    void importingChanged();

private:
    void importFiles(const QList<ExternalDroppedFile> &files, int unreadable);
    void setImporting(bool importing);
    void say(const QString &message, const QString &icon) const;

    QPointer<ProviderContainer> m_providers;
    QPointer<AppToast> m_toast;
    QString m_folderId;
    QString m_folderName;
    bool m_dropHover = false;
    bool m_importing = false;
};
