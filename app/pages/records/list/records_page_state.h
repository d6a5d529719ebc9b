#pragma once

#include "app_export.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The records tab's header: the mode of recordsModeProvider, the subtitle that goes with it,
// and the segment that sets it. The page keeps nothing of its own, so leaving the tab and
// coming back keeps the mode.
class LEDRA_APP_EXPORT RecordsPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // "tasks" or "files".
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // {module, label, title, icon, color} of the six record modules the phone reaches from
    // here, in the order and with the short names of the tasks mode's subtitle, the schedule
    // last.
    Q_PROPERTY(QVariantList modules READ modules CONSTANT)

public:
    explicit RecordsPageState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QString mode() const;
    QString subtitle() const;
    // "tasks" or "files" (anything else counts as tasks).
    Q_INVOKABLE void setMode(const QString &mode);
    static QVariantList modules();
    // Opens the record list of a module (a WorkModule value name) as a page.
    Q_INVOKABLE void openModule(const QString &module);

signals:
    void changed();

private:
    ProviderContainer *m_providers = nullptr;
};
