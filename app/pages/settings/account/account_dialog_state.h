#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// One of the three account dialogs while it is open: changing the password ("password"),
// binding or changing the phone number ("phone") or deleting the account ("delete"). It
// keeps what was typed, the error text and the busy flag; the checks and the requests are
// the sign-in controller's. The passwords only ever go to that controller (and from there
// to the service over its client); nothing here logs or stores them, and they are dropped
// when the change succeeded.
class LEDRA_APP_EXPORT AccountDialogState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(QString currentPassword READ currentPassword WRITE setCurrentPassword NOTIFY inputChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY inputChanged)
    // At most 11 characters; longer text is cut.
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY inputChanged)
    Q_PROPERTY(QString confirmWord READ confirmWord WRITE setConfirmWord NOTIFY inputChanged)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The deletion's word, trimmed, is exactly "注销".
    Q_PROPERTY(bool armed READ armed NOTIFY inputChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    Q_PROPERTY(bool phoneBound READ phoneBound NOTIFY changed)
    // "当前绑定：" and the masked number; empty without one.
    Q_PROPERTY(QString currentPhoneLine READ currentPhoneLine NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY changed)

public:
    static constexpr int kPhoneMaxLength = 11;
    static inline const QString kDeleteWord = QStringLiteral("注销");

    explicit AccountDialogState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    QString currentPassword() const { return m_currentPassword; }
    void setCurrentPassword(const QString &text);
    QString newPassword() const { return m_newPassword; }
    void setNewPassword(const QString &text);
    QString phone() const { return m_phone; }
    void setPhone(const QString &text);
    QString confirmWord() const { return m_confirmWord; }
    void setConfirmWord(const QString &text);
    QString error() const { return m_error; }
    bool busy() const { return m_busy; }
    bool armed() const { return m_confirmWord.trimmed() == kDeleteWord; }
    bool canSubmit() const;
    bool phoneBound() const;
    QString currentPhoneLine() const;
    QString title() const;
    QString submitLabel() const;

    // Sends the dialog's request; a second submit while one runs, or a deletion that is
    // not armed, does nothing.
    Q_INVOKABLE void submit();

signals:
    void changed();
    void inputChanged();
    // The change is made: the dialog closes and shows the message as a toast (empty for
    // the deletion, which has already replaced every page with the sign-in page).
    void succeeded(const QString &message);

private:
    void finish(const std::optional<QString> &failure);

    QPointer<ProviderContainer> m_providers;
    QString m_kind = QStringLiteral("password");
    QString m_currentPassword;
    QString m_newPassword;
    QString m_phone;
    QString m_confirmWord;
    QString m_error;
    bool m_busy = false;
};
