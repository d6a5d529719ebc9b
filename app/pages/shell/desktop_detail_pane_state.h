#pragma once

#include "app_export.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DesktopState;
class ProviderContainer;

// The detail pane of the desktop shell: the header of the chosen section, and on the
// workbench the task chosen in the middle column (its breadcrumb, following the task's
// stream) or the empty state. It also opens the place that a statistics card leads to.
class LEDRA_APP_EXPORT DesktopDetailPaneState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString section READ section NOTIFY changed)
    Q_PROPERTY(bool workbench READ workbench NOTIFY changed)
    Q_PROPERTY(bool moduleSection READ moduleSection NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    // The screen under the header of a section other than the workbench, with the values it
    // is created with; an empty address while the section's screen is not there yet.
    Q_PROPERTY(QUrl bodyUrl READ bodyUrl NOTIFY changed)
    Q_PROPERTY(QVariantMap bodyProperties READ bodyProperties NOTIFY changed)
    Q_PROPERTY(bool hasBody READ hasBody NOTIFY changed)
    // A task is chosen and its row has arrived.
    Q_PROPERTY(bool taskShown READ taskShown NOTIFY changed)
    Q_PROPERTY(double taskId READ taskId NOTIFY changed)
    Q_PROPERTY(QString taskTitle READ taskTitle NOTIFY changed)
    // "工作台" and the status filter's label, then "  ›  " and the task's title.
    Q_PROPERTY(QString breadcrumb READ breadcrumb NOTIFY changed)
    // "加载中…" while a chosen task has not arrived, else "从中间列表选择任务".
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)

public:
    explicit DesktopDetailPaneState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QString section() const;
    bool workbench() const;
    bool moduleSection() const;
    QString title() const;
    QString caption() const;
    QUrl bodyUrl() const;
    QVariantMap bodyProperties() const;
    bool hasBody() const { return !bodyUrl().isEmpty(); }
    bool taskShown() const;
    double taskId() const;
    QString taskTitle() const;
    QString breadcrumb() const;
    QString emptyText() const;

    // A statistics card's domain: a task domain filters the workbench to its category and
    // shows it; "cabinet" and "knowledge" open their sections; any other key does nothing.
    Q_INVOKABLE void openStatsDomain(const QString &domain);
    // The shown task was moved to the recycle bin from the pane: the pane empties.
    Q_INVOKABLE void taskDeleted();

signals:
    void changed();

private:
    void follow();
    std::optional<qint64> selectedId() const;

    QPointer<ProviderContainer> m_providers;
    DesktopState *m_desktop = nullptr;
    QMetaObject::Connection m_taskConnection;
};
