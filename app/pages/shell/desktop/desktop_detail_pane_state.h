#pragma once

#include "app_export.h"
#include "providers/provider_container.h"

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
// stream) or the empty state. A chosen task that is deleted or moved to the recycle bin,
// wherever that happens, is no longer chosen.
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
    // is created with.
    Q_PROPERTY(QUrl bodyUrl READ bodyUrl NOTIFY changed)
    Q_PROPERTY(QVariantMap bodyProperties READ bodyProperties NOTIFY changed)
    // A task is chosen and its row has arrived (or the live task list holds it: see
    // listedTask()).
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
    bool taskShown() const;
    double taskId() const;
    QString taskTitle() const;
    QString breadcrumb() const;
    QString emptyText() const;

    // The shown task was moved to the recycle bin from the pane: the pane empties.
    Q_INVOKABLE void taskDeleted();

signals:
    void changed();

private:
    void follow();
    void taskRowChanged();
    // Empties the pane when the chosen task's row is gone or in the recycle bin; true then.
    bool leaveGoneTask();
    std::optional<qint64> selectedId() const;
    // The chosen task's row: the stream's, or the live list's until the stream delivers.
    const Task *shownRow() const;

    QPointer<ProviderContainer> m_providers;
    DesktopState *m_desktop = nullptr;
    // The selected task's row stream, held while it is selected.
    StreamLease<std::optional<Task>> m_task;
    QMetaObject::Connection m_taskConnection;
    // The live list's row of the chosen task, until its stream delivers.
    std::optional<Task> m_listed;
};
