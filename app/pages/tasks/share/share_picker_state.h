#pragma once

#include "app_export.h"
#include "providers/provider_container.h"
#include "pages/tasks/share/share_screens.h"
#include "core/db/attachments_table.h"
#include "core/db/tasks_table.h"
#include "core/tasks/task_text.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The share picker of one task: the choice between the plain-text report and the event
// card, and in text mode the report preview with its copy and share actions. The report is
// buildTaskPlainText over the task, its attachments (loaded once on opening) and its custom
// fields (the container's cache, filled on opening). Sharing hands the text (and, when
// chosen, copies of the image attachments) to the system share sheet after putting the text
// on the clipboard. Results that arrive after the picker has closed show nothing.
class LEDRA_APP_EXPORT TaskSharePickerState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(double taskId READ taskId WRITE setTaskId NOTIFY taskChanged)
    Q_PROPERTY(TaskShareServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool textMode READ textMode WRITE setTextMode NOTIFY textModeChanged)
    Q_PROPERTY(bool includeImages READ includeImages WRITE setIncludeImages NOTIFY includeImagesChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // "纯文本报告" in text mode, else "分享「名称」".
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString reportText READ reportText NOTIFY reportChanged)
    Q_PROPERTY(int imageCount READ imageCount NOTIFY reportChanged)
    // "分享文本 + N 张图" with images chosen, else "分享文本".
    Q_PROPERTY(QString shareLabel READ shareLabel NOTIFY shareLabelChanged)

public:
    explicit TaskSharePickerState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    double taskId() const { return double(m_taskId); }
    void setTaskId(double id);
    TaskShareServices *services() const { return m_services; }
    void setServices(TaskShareServices *services);
    bool textMode() const { return m_textMode; }
    void setTextMode(bool on);
    bool includeImages() const { return m_includeImages; }
    void setIncludeImages(bool on);
    bool busy() const { return m_busy; }
    QString title() const;
    QString reportText() const { return m_report; }
    int imageCount() const;
    QString shareLabel() const;

    // The report on the clipboard; toast "已复制". Ignored while busy.
    Q_INVOKABLE void copyText();
    // The report (with the image copies when chosen) to the share sheet. Ignored while busy.
    Q_INVOKABLE void shareText();
    // What the toast after a share says: that the share was started, or, on a desktop without
    // a mail program, that there is none and the text was copied (the pictures shown in the
    // file manager when they were).
    static QString shareToast(TaskShareSend sent);

signals:
    void taskChanged();
    void servicesChanged();
    void textModeChanged();
    void includeImagesChanged();
    void busyChanged();
    void titleChanged();
    void reportChanged();
    void shareLabelChanged();
    void toastRequested(const QString &message, const QString &icon);

private:
    void start();
    void rebuild();
    void setBusy(bool busy);

    QPointer<ProviderContainer> m_providers;
    // The task's row stream, held while the picker is open.
    StreamLease<std::optional<Task>> m_taskRow;
    QPointer<TaskShareServices> m_services;
    qint64 m_taskId = 0;
    bool m_started = false;
    std::optional<Task> m_task;
    std::vector<Attachment> m_attachments;
    bool m_textMode = false;
    bool m_includeImages = true;
    bool m_busy = false;
    QString m_report;
};
