#pragma once

#include "app_export.h"
#include "core/rules/doc_templates.h"
#include "pages/reports/report_services.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The hint under a placeholder's input: the known names have their own, any other name is
// its own hint.
LEDRA_APP_EXPORT QString docPlaceholderHint(const QString &name);
// Whether a placeholder takes several paragraphs (内容, 要点, 议程, 参会单位).
LEDRA_APP_EXPORT bool isMultiLinePlaceholder(const QString &name);
// An error text as a toast shows it: at most its first 120 characters.
LEDRA_APP_EXPORT QString exportErrorForToast(const QString &error);
// Appends "<local time with milliseconds (and microseconds when not zero)> <error>\n" to the
// export log; a failure to log is ignored.
LEDRA_APP_EXPORT void appendDocxErrorLog(const QString &path, const QDateTime &at, int micros, const QString &error);

// The generation sheet of a document template: one input per placeholder of the body, seeded
// with the defaults (today's date, the user's organisation), a plain-text preview, and the
// Word export through the save dialog. Nothing typed is stored.
class LEDRA_APP_EXPORT DocTemplateGenerateState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ReportServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QVariantMap docTemplate READ docTemplate WRITE setDocTemplate NOTIFY formChanged)
    Q_PROPERTY(QString title READ title NOTIFY formChanged)
    Q_PROPERTY(QString note READ note NOTIFY formChanged)
    // {name, label, hint, multiline, value}, one per placeholder, in order.
    Q_PROPERTY(QVariantList fields READ fields NOTIFY formChanged)
    Q_PROPERTY(QString preview READ preview NOTIFY valuesChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY valuesChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

public:
    explicit DocTemplateGenerateState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);

    ReportServices *services() const { return m_services; }
    void setServices(ReportServices *services);
    QVariantMap docTemplate() const;
    void setDocTemplate(const QVariantMap &docTemplate);
    QString title() const { return QStringLiteral("生成 · ") + m_template.name; }
    QString note() const;
    QVariantList fields() const;
    QString preview() const;
    bool dirty() const { return m_values != m_initial; }
    bool exporting() const { return m_exporting; }
    QStringList names() const { return m_names; }

    Q_INVOKABLE void setValue(int index, const QString &text);
    Q_INVOKABLE QString value(int index) const { return m_values.value(index); }
    // Builds the Word document and saves it where the user chooses; exported(path) once written.
    Q_INVOKABLE void exportWord();
    // The sheet is gone: later results are dropped.
    Q_INVOKABLE void close() { m_open = false; }

    // Where failed exports are logged.
    QString errorLogPath() const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void servicesChanged();
    void formChanged();
    void valuesChanged();
    void exportingChanged();
    void exported(const QString &path);
    void toast(const QString &message, const QString &icon);

private:
    void seed();
    DocPlaceholderValues valueMap() const;
    void setExporting(bool exporting);

    QPointer<ProviderContainer> m_providers;
    QPointer<ReportServices> m_services;
    DocTemplate m_template;
    QStringList m_names;
    QStringList m_values;
    QStringList m_initial;
    bool m_exporting = false;
    bool m_open = true;
};
