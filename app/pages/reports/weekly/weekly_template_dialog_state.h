#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class ReportServices;
class WeeklyTemplateNotifier;

// The weekly template dialog: the template as editable JSON text, saved only when it passes
// the template's checks; copied to and read from the clipboard; or reset to the default.
class LEDRA_APP_EXPORT WeeklyTemplateDialogState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ReportServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY textChanged)

public:
    explicit WeeklyTemplateDialogState(QObject *parent = nullptr);

    // Opens on the notifier's current template. Made in QML, the state attaches itself to the
    // engine's container.
    void attach(WeeklyTemplateNotifier &notifier);

    ReportServices *services() const { return m_services; }
    void setServices(ReportServices *services);
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool dirty() const { return m_text != m_opened; }

    // Starts again from the current template (the dialog opens again).
    Q_INVOKABLE void reload();
    // True when saved ("模板已保存并生效"); false with the reason toasted, text unchanged.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void copyJson();
    Q_INVOKABLE void pasteImport();
    Q_INVOKABLE void restoreDefault();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void servicesChanged();
    void textChanged();
    void toast(const QString &message);

private:
    QPointer<WeeklyTemplateNotifier> m_notifier;
    QPointer<ReportServices> m_services;
    QString m_opened;
    QString m_text;
};
