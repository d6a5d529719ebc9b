#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The about dialog: the running version's label, the product site and the feedback address,
// and the actions on them (open the site, write a mail, copy the address). Each action
// reports its outcome as a ready-to-show toast.
class LEDRA_APP_EXPORT AboutDialogState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString versionLabel READ versionLabel NOTIFY changed)
    Q_PROPERTY(QString siteAddress READ siteAddress CONSTANT)
    Q_PROPERTY(QString feedbackEmail READ feedbackEmail CONSTANT)

public:
    static inline const QString kSiteAddress = QStringLiteral("https://ombrel.app");
    static inline const QString kFeedbackEmail = QStringLiteral("feedback@ombrel.app");
    static inline const QString kMailSubject = QStringLiteral("Ombrel反馈");

    explicit AboutDialogState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    // The label of the running version; the fallback label until it is known.
    QString versionLabel() const;
    QString siteAddress() const { return kSiteAddress; }
    QString feedbackEmail() const { return kFeedbackEmail; }
    // "mailto:" the address with the subject encoded in the query.
    static QUrl feedbackMailUrl();

    Q_INVOKABLE void openSite();
    Q_INVOKABLE void openFeedbackMail();
    Q_INVOKABLE void copyEmail();

signals:
    void changed();
    void toast(const QString &message, const QString &icon);

private:
    bool open(const QUrl &url) const;

    QPointer<ProviderContainer> m_providers;
};
