#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The update section of the version page: the check row's value and highlight, and the
// user's check with what follows it (a toast, or the new-version dialog).
class LEDRA_APP_EXPORT UpdateSectionState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // "正在检查…", "发现新版 v" and the version, or empty.
    Q_PROPERTY(QString rowValue READ rowValue NOTIFY changed)
    // A new version is available and its dialog has not been seen this run.
    Q_PROPERTY(bool prominent READ prominent NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    // The version history row's value: "v", the running version (the build's without one) and
    // " 起" ("v2.2.46 起").
    Q_PROPERTY(QString historyValue READ historyValue NOTIFY changed)

public:
    explicit UpdateSectionState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QString rowValue() const;
    bool prominent() const;
    bool checking() const;
    QString historyValue() const;

    // Checks now; ignored while a check runs.
    Q_INVOKABLE void manualCheck();

signals:
    void changed();
    void toast(const QString &message, const QString &icon);
    // A newer version was found: the section opens the new-version dialog.
    void updateDialogRequested();

private:
    QPointer<ProviderContainer> m_providers;
};
