#pragma once

#include "core/tasks/task_line_item.h"

#include <QAbstractListModel>

// The rows of one task list (a timeline group, the open or done part of the to-do list) for
// a QML view. New rows are applied row by row, matched by task id: rows that stay keep their
// delegates (hover, scroll position), changed rows report a data change, and only new rows are
// inserted and vanished ones removed.
class TaskLineListModel : public QAbstractListModel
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
    const QList<TaskLineItem> &items() const { return m_items; }
    int count() const { return int(m_items.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void updateRow(int row, const TaskLineItem &item);

    QList<TaskLineItem> m_items;
};
