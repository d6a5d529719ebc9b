#pragma once

#include "app_export.h"
#include "pages/cabinet/desktop/fm_desktop_models.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The move dialog of the desktop file manager ("移动文件到…" / "移动文件夹到…"): every folder,
// read once when the dialog opens, as choosable rows; for a folder, the folder and its
// subtree are blocked. Holds the chosen target while the dialog is open.
class LEDRA_APP_EXPORT FmMoveDialogState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(FmTreeModel *targets READ targets CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(QString chosen READ chosen NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    Q_PROPERTY(bool movingFolder READ movingFolder NOTIFY changed)
    Q_PROPERTY(double fileId READ fileId NOTIFY changed)
    Q_PROPERTY(QString folderId READ folderId NOTIFY changed)

public:
    explicit FmMoveDialogState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    FmTreeModel *targets() { return &m_targets; }
    QString title() const;
    QString line() const;
    QString chosen() const { return m_chosen; }
    bool canConfirm() const { return !m_chosen.isEmpty(); }
    bool movingFolder() const { return !m_folderId.isEmpty(); }
    double fileId() const { return double(m_fileId); }
    QString folderId() const { return m_folderId; }

    // Starts the dialog for a file (by id and name) or a folder: no target chosen, the folders
    // read again.
    Q_INVOKABLE void startForFile(double fileId, const QString &name);
    Q_INVOKABLE void startForFolder(const QString &folderId, const QString &name);
    // A tap on a row: a blocked one says "目标不能是其自身或其子文件夹"; any other becomes the target.
    Q_INVOKABLE void tap(const QString &folderId);

signals:
    void changed();
    void toastRequested(const QString &message, const QString &icon);

private:
    void load();

    QPointer<ProviderContainer> m_providers;
    FmTreeModel m_targets;
    qint64 m_fileId = -1;
    QString m_folderId;
    QString m_name;
    QString m_chosen;
};
