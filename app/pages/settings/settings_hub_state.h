#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class AuthController;
class ProviderContainer;

// The settings hub: which groups it lists (the account group only for an account, not for a
// guest), how a group page opens (a dialog on a window wider than 420, a pushed page
// otherwise), and the sign-out after its confirmation.
class LEDRA_APP_EXPORT SettingsHubState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool accountGroupShown READ accountGroupShown NOTIFY changed)

public:
    explicit SettingsHubState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    bool accountGroupShown() const;

    // Strictly wider than 420: exactly 420 still opens a page.
    Q_INVOKABLE static bool opensAsDialog(qreal windowWidth) { return windowWidth > 420; }
    // The confirmation said yes: signs out, then replaces every page with the sign-in page
    // (unless this hub is gone by then).
    Q_INVOKABLE void logoutConfirmed();

signals:
    void changed();

private:
    QPointer<ProviderContainer> m_providers;
    QPointer<AuthController> m_auth;
};
