#pragma once

#include "app_export.h"
#include "core/db/tasks_table.h"
#include "design_system/keyed_list_model.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;
class ProviderNotifier;

// Days left before a task in the recycle bin is purged: 30 minus the calendar days from the
// deletion day to today (more than 30 for a deletion dated after today), never below 0; 0
// for a task without a deletion time.
LEDRA_APP_EXPORT int recycleDaysLeft(const Task &task, const QDateTime &now);

// One row of the recycle bin as it is drawn, made once per change of the bin.
struct RecycleBinRow
{
    qint64 id = 0;
    QString name;
    // "登记 MM-dd · 类目 · 删除 MM-dd · 剩 N 天" (or "今日到期").
    QString detail;
    // Three days left or fewer: the line is drawn in red.
    bool urgent = false;

    bool operator==(const RecycleBinRow &) const = default;
};
inline qint64 keyedListKey(const RecycleBinRow &row)
{
    return row.id;
}

LEDRA_APP_EXPORT RecycleBinRow recycleBinRowOf(const Task &task, const QDateTime &now);

// The rows of the recycle bin, newest deletion first, updated in place.
class LEDRA_APP_EXPORT RecycleBinListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the recycle bin's state")

public:
    enum Role { TaskIdRole = Qt::UserRole + 1, NameRole, DetailRole, UrgentRole };

    explicit RecycleBinListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(const QList<RecycleBinRow> &rows) { m_rows.replace(rows); }
    const QList<RecycleBinRow> &rows() const { return m_rows.entries(); }

private:
    KeyedRows<RecycleBinRow> m_rows{this};
};

// The recycle bin page: the deleted tasks with their days left, restore, and removal for
// good after the view's confirmation. Opening it purges the tasks deleted more than 30 × 24
// hours ago (not awaited). Made in QML, it attaches itself to the engine's container.
// Results that arrive after the page has gone change nothing and show no toast.
class LEDRA_APP_EXPORT RecycleBinState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(RecycleBinListModel *rows READ rows CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The section header's trailing text: "空", or "N 条 · 最新删除在前".
    Q_PROPERTY(QString sectionTrailing READ sectionTrailing NOTIFY countChanged)

public:
    explicit RecycleBinState(QObject *parent = nullptr);
    ~RecycleBinState() override;

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    RecycleBinListModel *rows() { return &m_rows; }
    int count() const { return int(m_rows.rows().size()); }
    QString sectionTrailing() const;

    // The text of the removal dialog for the task: "「名称」将被彻底删除，不可恢复。确定继续？".
    Q_INVOKABLE QString purgeQuestion(qint64 id) const;
    // Out of the bin; toast "已恢复「名称」" when it was restored.
    Q_INVOKABLE void restore(qint64 id);
    // For good, after the user confirmed: the task, its logs and attachments go, with their
    // tombstones; toast "已彻底删除".
    Q_INVOKABLE void removeForGood(qint64 id);

signals:
    void countChanged();
    // The view shows it with AppToast (icon: a Material icon name).
    void toastRequested(const QString &message, const QString &icon);

private:
    void rebuild();
    QString nameOf(qint64 id) const;

    QPointer<ProviderContainer> m_providers;
    QDateTime m_now;
    RecycleBinListModel m_rows;
};
