#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "providers/provider_container.h"

// The sign-in form behind LoginPage.qml: signs in with a user name and a password, or enters
// as a guest; on success the whole page stack is replaced by the gate ("/"). While a
// request runs a second one is ignored. A sign-in that the service expired leaves its
// notice and the kept name in the form.
class LEDRA_APP_EXPORT LoginPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProviderContainer *container READ container WRITE setContainer NOTIFY containerChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The message line: empty, a refusal or the expired notice.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The user name the form starts with (the expired account's name).
    Q_PROPERTY(QString initialUserName READ initialUserName NOTIFY changed)
public:
    static inline const QString kExpiredNotice = QStringLiteral("登录已过期，请重新登录");

    explicit LoginPageState(QObject *parent = nullptr);

    ProviderContainer *container() const { return m_container; }
    void setContainer(ProviderContainer *container);

    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    QString initialUserName() const { return m_initialUserName; }

    // The user name is trimmed, the password taken as typed.
    Q_INVOKABLE void signIn(const QString &userName, const QString &password);
    Q_INVOKABLE void enterAsGuest();

signals:
    void containerChanged();
    void changed();

private:
    void setBusy(bool busy, const QString &error);

    ProviderContainer *m_container = nullptr;
    bool m_busy = false;
    QString m_error;
    QString m_initialUserName;
};
