#pragma once

#include "core/tasks/task_line_item.h"
#include "design_system/keyed_list_model.h"

// One line of the to-do list: a task row, or the header of the done rows.
struct TodoLine
{
    bool doneHeader = false;
    // Rows only.
    TaskLineItem item;
    bool hairline = false;
    // The header only: how many rows are done and whether they show.
    int doneCount = 0;
    bool expanded = false;

    bool operator==(const TodoLine &) const = default;
};

// The header by a key no task has, rows by their task id.
inline qint64 keyedListKey(const TodoLine &line)
{
    return line.doneHeader ? -1 : line.item.id();
}

// The to-do list as one flat list for a ListView: the open rows in their order (status other
// than done; an overdue row is open), then, when there are done rows, their header "已完成 N 项"
// and, unless they are folded, the done rows. Updated in place (see KeyedRows): a
// completed task moves one row, and folding removes the done rows in one step.
class TodoListModel : public KeyedListModel
{
    Q_OBJECT
    // The number of lines, rows and header.
    Q_PROPERTY(int count READ count NOTIFY countsChanged)
    Q_PROPERTY(int openCount READ openCount NOTIFY countsChanged)
    Q_PROPERTY(int doneCount READ doneCount NOTIFY countsChanged)
    // The done rows are folded under their header; starts folded.
    Q_PROPERTY(bool doneCollapsed READ doneCollapsed WRITE setDoneCollapsed NOTIFY doneCollapsedChanged)

public:
    enum Role {
        IsDoneHeaderRole = Qt::UserRole + 1,
        // The TaskLineRow of a row (an empty one for the header).
        RowRole,
        IdRole,
        HairlineRole,
        DoneCountRole,
        ExpandedRole,
    };
    Q_ENUM(Role)

    explicit TodoListModel(QObject *parent = nullptr);

    void setItems(const QList<TaskLineItem> &items);
    int count() const { return m_lines.size(); }
    const QList<TodoLine> &lines() const { return m_lines.entries(); }
    int openCount() const { return m_openCount; }
    int doneCount() const { return int(m_items.size()) - m_openCount; }
    bool doneCollapsed() const { return m_doneCollapsed; }
    void setDoneCollapsed(bool collapsed);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countsChanged();
    void doneCollapsedChanged();

private:
    void rebuild();

    KeyedRows<TodoLine> m_lines{this};
    QList<TaskLineItem> m_items;
    int m_openCount = 0;
    bool m_doneCollapsed = true;
};
