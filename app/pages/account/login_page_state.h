#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "providers/provider_container.h"

// The form behind LoginPage.qml: the three texts, the mode (sign in or register), the two
// visibility flags, the message line and the busy flag. Submitting checks what the page
// itself refuses, then signs in or registers through the sign-in state; a success replaces
// the whole page stack with the gate ("/"), a failure shows the service's text. The guest
// entry does the same without an account. After a forced sign-out the form opens with the
// expired notice and the kept name (showExpiredNotice, called once the page is drawn).
class LEDRA_APP_EXPORT LoginPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProviderContainer *container READ container WRITE setContainer NOTIFY containerChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY textsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY textsChanged)
    Q_PROPERTY(QString confirm READ confirm WRITE setConfirm NOTIFY textsChanged)
    Q_PROPERTY(bool registerMode READ registerMode NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The message line: empty, a refusal, a failure or the expired notice.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // Under the message line while no credential service can keep the sign-in beyond this run.
    Q_PROPERTY(QString credentialNotice READ credentialNotice NOTIFY credentialNoticeChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY changed)
    Q_PROPERTY(bool confirmHidden READ confirmHidden NOTIFY changed)
    // Under the test suite the brand pane's looping motion stands still.
    Q_PROPERTY(bool loopMotionOff READ loopMotionOff CONSTANT)
    // The brand pane's foot: "EST. 2026 · 内测版 v" and the running version.
    Q_PROPERTY(QString editionLine READ editionLine CONSTANT)

public:
    // The layouts by the available area (see densityFor).
    enum Density { Narrow, Wide, WideCompact };
    Q_ENUM(Density)

    static inline const QString kExpiredNotice = QStringLiteral("登录已过期，请重新登录");
    static inline const QString kPhoneLikeName =
        QStringLiteral("用户名不能是 1 开头的 11 位纯数字（与手机号冲突），请换一个");
    static inline const QString kPasswordsDiffer = QStringLiteral("两次输入的密码不一致");

    explicit LoginPageState(QObject *parent = nullptr);

    ProviderContainer *container() const { return m_container; }
    void setContainer(ProviderContainer *container);

    QString userName() const { return m_userName; }
    void setUserName(const QString &text);
    QString password() const { return m_password; }
    void setPassword(const QString &text);
    QString confirm() const { return m_confirm; }
    void setConfirm(const QString &text);
    bool registerMode() const { return m_registerMode; }
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    QString credentialNotice() const;
    bool passwordHidden() const { return m_passwordHidden; }
    static QString editionLine();
    bool confirmHidden() const { return m_confirmHidden; }
    bool loopMotionOff() const;

    // Switches the mode and clears the message; the texts stay.
    Q_INVOKABLE void setMode(bool registering);
    Q_INVOKABLE void submit();
    Q_INVOKABLE void enterGuest();
    Q_INVOKABLE void togglePassword();
    Q_INVOKABLE void toggleConfirm();
    // Shows the expired notice with the kept name when the sign-in state is expired.
    Q_INVOKABLE void showExpiredNotice();

    // What the page refuses before any request (register mode only), in the order checked.
    static std::optional<QString> pageRefusal(bool registering, const QString &trimmedName, const QString &password,
                                              const QString &confirm);
    // Wide from 1000 x 560; of the wide layouts, `wide` from a height of 760.
    static Density densityFor(qreal width, qreal height);
    // The watermark's size in a wide layout from the free height below the brand top.
    static qreal watermarkSize(Density density, qreal freeHeight);
    // The two above for QML, with the density as its number.
    Q_INVOKABLE int layoutFor(qreal width, qreal height) const { return int(densityFor(width, height)); }
    Q_INVOKABLE qreal watermarkSizeFor(int density, qreal freeHeight) const
    {
        return watermarkSize(Density(density), freeHeight);
    }

signals:
    void credentialNoticeChanged();
    void containerChanged();
    void textsChanged();
    void changed();

private:
    void setMessage(bool busy, const QString &error);

    ProviderContainer *m_container = nullptr;
    QString m_userName;
    QString m_password;
    QString m_confirm;
    bool m_registerMode = false;
    bool m_busy = false;
    QString m_error;
    bool m_passwordHidden = true;
    bool m_confirmHidden = true;
};
