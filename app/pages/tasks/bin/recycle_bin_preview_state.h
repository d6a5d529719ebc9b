#pragma once

#include "app_export.h"
#include "providers/provider_container.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class Task;

// The read-only preview of one task in the recycle bin: what its cards show, made in C++
// once per change of the task or its attachments. It follows the task live, so a task
// removed for good elsewhere turns the page into its "gone" text.
class LEDRA_APP_EXPORT RecycleBinPreviewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(double taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString category READ category NOTIFY changed)
    // The trimmed department; empty for none.
    Q_PROPERTY(QString department READ department NOTIFY changed)
    // The date line: "登记 MM-dd · " then the tail in its tone ("success", "danger", "primary").
    Q_PROPERTY(QString timeHead READ timeHead NOTIFY changed)
    Q_PROPERTY(QString timeTail READ timeTail NOTIFY changed)
    Q_PROPERTY(QString timeTone READ timeTone NOTIFY changed)
    Q_PROPERTY(QString remarkText READ remarkText NOTIFY changed)
    Q_PROPERTY(QString checklistSpan READ checklistSpan NOTIFY changed)
    // [{key, ordinal, text, done}]
    Q_PROPERTY(QVariantList checklist READ checklist NOTIFY changed)
    Q_PROPERTY(QString attachmentSpan READ attachmentSpan NOTIFY changed)
    // [{name, isImage}]
    Q_PROPERTY(QVariantList attachments READ attachments NOTIFY changed)
    Q_PROPERTY(QString partnerSpan READ partnerSpan NOTIFY changed)
    // [{text, received}]
    Q_PROPERTY(QVariantList partners READ partners NOTIFY changed)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY changed)

public:
    explicit RecycleBinPreviewState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    double taskId() const { return double(m_taskId); }
    void setTaskId(double id);

    bool exists() const { return m_exists; }
    QString title() const { return m_title; }
    QString category() const { return m_category; }
    QString department() const { return m_department; }
    QString timeHead() const { return m_timeHead; }
    QString timeTail() const { return m_timeTail; }
    QString timeTone() const { return m_timeTone; }
    QString remarkText() const { return m_remark; }
    QString checklistSpan() const { return m_checklistSpan; }
    QVariantList checklist() const { return m_checklist; }
    QString attachmentSpan() const { return m_attachmentSpan; }
    QVariantList attachments() const { return m_attachments; }
    QString partnerSpan() const { return m_partnerSpan; }
    QVariantList partners() const { return m_partners; }
    QString summaryText() const { return m_summary; }

signals:
    void taskIdChanged();
    void changed();

private:
    void subscribe();
    void rebuild();
    void showTask(const Task &task);

    QPointer<ProviderContainer> m_providers;
    // The task's row and attachments, held while the preview is open.
    StreamLease<std::optional<Task>> m_taskRow;
    StreamLease<std::vector<Attachment>> m_taskFiles;
    qint64 m_taskId = 0;
    bool m_subscribed = false;
    QDateTime m_now;
    bool m_exists = false;
    QString m_title;
    QString m_category;
    QString m_department;
    QString m_timeHead;
    QString m_timeTail;
    QString m_timeTone;
    QString m_remark;
    QString m_checklistSpan;
    QVariantList m_checklist;
    QString m_attachmentSpan;
    QVariantList m_attachments;
    QString m_partnerSpan;
    QVariantList m_partners;
    QString m_summary;
};
