#pragma once

#include "app_export.h"
#include "core/models/partner_unit.h"
#include "core/tasks/task_list_edits.h"
#include "design_system/keyed_list_model.h"
#include "pages/tasks/detail/task_detail_base.h"

#include <QDate>
#include <QDateTime>
#include <QMetaObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// One unit row of the partners card, with its texts made once per change.
struct PartnerRowEntry
{
    QString name;
    QString contact;
    bool received = false;
    qint64 headcount = 1;
    // "通知 03-04" or "选通知时间".
    QString notifiedText;
    bool showFeedback = false;
    // The feedback, or "已收到 · 03-04 14:30 · 补记反馈…", or "补记反馈…".
    QString feedbackText;
    bool feedbackIsPrompt = false;
    QString feedback;

    bool operator==(const PartnerRowEntry &) const = default;
};

LEDRA_APP_EXPORT qint64 keyedListKey(const PartnerRowEntry &entry);

class LEDRA_APP_EXPORT TaskDetailPartnersModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        ContactRole,
        ReceivedRole,
        HeadcountRole,
        NotifiedTextRole,
        ShowFeedbackRole,
        FeedbackTextRole,
        FeedbackIsPromptRole,
        FeedbackRole
    };

    explicit TaskDetailPartnersModel(QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setRows(const QList<PartnerRowEntry> &rows) { m_rows.replace(rows); }
    const QList<PartnerRowEntry> &rows() const { return m_rows.entries(); }

private:
    KeyedRows<PartnerRowEntry> m_rows;
};

// "通知清单": the units to be told about the task, or about the shown stage of a multi-stage
// task: notified date, headcount, receipt and feedback, added one by one or from a notify
// template. Every change reads, changes and writes the list in one job on the database worker
// (editTaskPartners), so changes made back to back all land; a stored list that cannot be read
// whole is never rewritten (the change is refused with a toast).
class LEDRA_APP_EXPORT TaskDetailPartnersState : public TaskDetailBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString stageId READ stageId WRITE setStageId NOTIFY stageIdChanged)
    Q_PROPERTY(TaskDetailPartnersModel *units READ units CONSTANT)
    Q_PROPERTY(int unitCount READ unitCount NOTIFY changed)
    Q_PROPERTY(int receivedCount READ receivedCount NOTIFY changed)
    // "相关单位 1/3".
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // The notify templates: {id, name, count}.
    Q_PROPERTY(QVariantList templates READ templates NOTIFY templatesChanged)

public:
    explicit TaskDetailPartnersState(QObject *parent = nullptr);

    QString stageId() const { return m_stageId; }
    void setStageId(const QString &stageId);
    TaskDetailPartnersModel *units() { return &m_model; }
    int unitCount() const { return int(m_units.size()); }
    int receivedCount() const;
    QString subtitle() const;
    QVariantList templates() const;

    // "添加": a new unit notified now, or, for a name already there, its contact replaced.
    Q_INVOKABLE void addUnit(const QString &name, const QString &contact);
    Q_INVOKABLE void toggleReceived(int index);
    Q_INVOKABLE void stepHeadcount(int index, int step);
    Q_INVOKABLE void removeUnit(int index);
    Q_INVOKABLE void markAllReceived();
    // The picker's day: kept at the old notified time of day, or 09:00 without one.
    Q_INVOKABLE void pickNotifiedDate(int index, const QDate &day);
    // Where the date picker opens: the unit's notified date, or today.
    Q_INVOKABLE QDateTime notifiedPickerStart(int index) const;
    // The clock's now (today in the date picker).
    Q_INVOKABLE QDateTime now() const;
    // The feedback of the first unit of that name; an empty text clears it.
    Q_INVOKABLE void saveFeedback(const QString &name, const QString &text);
    // Appends the template's units whose names are new; toast "已导入 N 家单位", "已导入 N 家 · 跳过同名
    // M 家" or "模板单位都已在本清单中".
    Q_INVOKABLE void applyTemplate(const QString &templateId);

signals:
    void stageIdChanged();
    void changed();
    void templatesChanged();

protected:
    void taskChanged() override { rebuild(); }
    void attached() override;

private:
    void rebuild();
    // Changes the unit at the index, when it still has the shown unit's name.
    void changeAt(int index, std::function<PartnerUnit(const PartnerUnit &)> change);
    QFuture<PartnersEditResult> edit(PartnersEdit change);

    QString m_stageId;
    QList<PartnerUnit> m_units;
    TaskDetailPartnersModel m_model;
};
