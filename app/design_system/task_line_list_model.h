#pragma once

#include "core/tasks/task_line_item.h"
#include "design_system/keyed_list_model.h"

// Rows are matched by task id.
inline qint64 keyedListKey(const TaskLineItem &item)
{
    return item.id();
}

// A plain list of task rows for a QML view, updated in place by task id (see KeyedRows).
class TaskLineListModel : public KeyedListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        // The TaskLineRow of the row.
        RowRole = Qt::UserRole + 1,
        IdRole,
    };
    Q_ENUM(Role)

    explicit TaskLineListModel(QObject *parent = nullptr);

    void setItems(const QList<TaskLineItem> &items);
    const QList<TaskLineItem> &items() const { return m_rows.entries(); }
    int count() const { return m_rows.size(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    KeyedRows<TaskLineItem> m_rows{this};
};
