#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "core/db/tasks_table.h"
#include "providers/listed_task.h"
#include "providers/provider_container.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

class AppToast;

// What every part of the task detail shares: the task it shows (by id, following the task's
// row stream and no other task's), the provider container it reads through and the toast it
// reports to. Made in QML, a part attaches to the engine's container when its properties are
// set; tests attach it to theirs.
class LEDRA_APP_EXPORT TaskDetailBase : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(double taskId READ taskIdValue WRITE setTaskIdValue NOTIFY taskIdChanged)
    Q_PROPERTY(AppToast *toast READ toast WRITE setToast NOTIFY toastChanged)

public:
    explicit TaskDetailBase(QObject *parent = nullptr);
    ~TaskDetailBase() override;

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    qint64 taskId() const { return m_taskId; }
    void setTaskId(qint64 id);
    double taskIdValue() const { return double(m_taskId); }
    void setTaskIdValue(double id) { setTaskId(qint64(id)); }
    AppToast *toast() const;
    void setToast(AppToast *toast);

    // The task's row; null while it loads, when the stream failed and when no row has the id.
    // While the task's own stream has not delivered its first value, the row the live task
    // list holds stands in for it (see listedTask()), so that choosing a task shows it in the
    // same frame; the stream's value replaces it once read (and says nothing when equal).
    const Task *task() const;
    bool taskLoading() const;
    // The stream's failure as text; empty without one.
    QString taskError() const;
    ProviderContainer *providers() const { return m_providers; }
    // The shown task's attachments; null while they load. The first call starts following
    // them (attachmentsChanged() after each change), for as long as this part shows the task.
    const std::vector<Attachment> *taskAttachments() const;

signals:
    void taskIdChanged();
    void toastChanged();

protected:
    // After the task id, the row or the container changed.
    virtual void taskChanged() = 0;
    // Just before the task id changes, while the old task is still current.
    virtual void leavingTask() {}
    // Once, when the container is first attached.
    virtual void attached() {}
    // After the followed attachments of the task changed.
    virtual void attachmentsChanged() {}
    // Follows the shown task's attachments from now on (see taskAttachments()).
    void followTaskAttachments() const;
    void showToast(const QString &message, const QString &icon, const QString &actionLabel = {},
                   std::function<void()> onAction = {}) const;

private:
    void follow();

    QPointer<ProviderContainer> m_providers;
    QPointer<AppToast> m_toast;
    qint64 m_taskId = 0;
    // The shown task's row stream, held while this part shows it.
    StreamLease<std::optional<Task>> m_task;
    QMetaObject::Connection m_taskConnection;
    // The live list's row of the task, until the task's own stream delivers.
    std::optional<Task> m_listed;
    mutable StreamLease<std::vector<Attachment>> m_attachments;
    mutable qint64 m_attachmentsFor = -1;
    mutable QMetaObject::Connection m_attachmentsConnection;
};
