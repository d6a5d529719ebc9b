#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AuthController;
class ProviderContainer;
class UpdateCheckController;

// The side navigation of the desktop shell apart from its entries: the count of open tasks
// on the workbench entry, the update notice, the sync badge and the version in the footer,
// and the account card with its menu (sign-out after a confirmation; account deletion only
// for an account, not for a guest).
class LEDRA_APP_EXPORT DesktopSideNavState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Open tasks (not done); 0 while the task list is loading or has failed.
    Q_PROPERTY(int workbenchCount READ workbenchCount NOTIFY changed)
    Q_PROPERTY(bool updateVisible READ updateVisible NOTIFY changed)
    Q_PROPERTY(QString updateLabel READ updateLabel NOTIFY changed)
    Q_PROPERTY(QString versionLabel READ versionLabel CONSTANT)
    Q_PROPERTY(QString syncBadge READ syncBadge NOTIFY changed)
    // "offline", "idle" or "active": the badge's colour.
    Q_PROPERTY(QString syncTone READ syncTone NOTIFY changed)
    Q_PROPERTY(QString accountName READ accountName NOTIFY changed)
    Q_PROPERTY(QString accountAvatar READ accountAvatar NOTIFY changed)
    Q_PROPERTY(bool accountOnline READ accountOnline NOTIFY changed)
    // The account menu's entries as {key, label, icon, danger}.
    Q_PROPERTY(QVariantList accountMenu READ accountMenu NOTIFY changed)
    // The records group's six module entries as {section, label, icon}, labelled with the
    // module titles of the record schemas.
    Q_PROPERTY(QVariantList moduleEntries READ moduleEntries CONSTANT)

public:
    explicit DesktopSideNavState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    // The notice's label: "发现新版本 v" + version + " · 更新", or "发现新版本 · 更新"
    // without a version.
    static QString updateButtonLabel(const QString &version);
    // The name trimmed, or "游客" when nothing is left.
    static QString accountDisplayName(const QString &name);
    static QVariantList moduleEntries();
    // The version in the footer: the application's version without its build number, or
    // the build's version when it has none.
    static QString versionText(const QString &applicationVersion);
    // Where the account menu opens: above the card, left-aligned with it, its height
    // estimated (96 for a guest, 140 otherwise), kept 8 from the window's top; its width
    // at least 176 and at most the room right of the card less 16, that bound kept
    // between 176 and 320.
    static QRectF accountMenuRect(const QRectF &card, qreal windowWidth, bool guest);

    int workbenchCount() const { return m_workbenchCount; }
    bool updateVisible() const;
    QString updateLabel() const;
    QString versionLabel() const;
    QString syncBadge() const;
    QString syncTone() const;
    QString accountName() const;
    QString accountAvatar() const;
    bool accountOnline() const;
    QVariantList accountMenu() const;

    Q_INVOKABLE QRectF menuRect(qreal cardX, qreal cardY, qreal cardWidth, qreal cardHeight, qreal windowWidth) const;
    // An entry of the account menu chosen by its key.
    Q_INVOKABLE void chooseAccountMenu(const QString &key);
    // The sign-out confirmation said yes: signs out, then shows the sign-in page.
    Q_INVOKABLE void logoutConfirmed();
    // A tap on the update notice: hides it and asks for the new-version dialog.
    Q_INVOKABLE void openUpdate();

signals:
    void changed();
    void logoutConfirmationRequested();
    void deleteAccountRequested();
    void updateDialogRequested(const QString &version);

private:
    bool guest() const;
    void countOpenTasks();

    QPointer<ProviderContainer> m_providers;
    AuthController *m_auth = nullptr;
    UpdateCheckController *m_update = nullptr;
    int m_workbenchCount = 0;
};
