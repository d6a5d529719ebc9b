/*
 * Splits the tasks into open and done ones and lays them out as one flat list with a header
 * between the two parts. setItems and setDoneCollapsed store their input and call rebuild, which
 * works out all the lines again and passes them to m_lines, the source for rowCount and data.
 */
#include "design_system/todo_list_model.h"

#include "design_system/task_line_row.h"

TodoListModel::TodoListModel(QObject *parent) : KeyedListModel(parent) {}

void TodoListModel::setItems(const QList<TaskLineItem> &items)
{
    m_items = items;
    rebuild();
}

void TodoListModel::setDoneCollapsed(bool collapsed)
{
    if (collapsed == m_doneCollapsed)
        return;
    m_doneCollapsed = collapsed;
    // The lines are rebuilt before the signal, so a listener already finds the done rows added or
    // removed.
    rebuild();
    emit doneCollapsedChanged();
}

void TodoListModel::rebuild()
{
    // This list starts with the open rows and becomes the whole result. Three open and two done
    // tasks give four lines when folded (three rows and the header) and six when unfolded.
    QList<TodoLine> open;
    QList<TodoLine> done;
    for (const TaskLineItem &item : std::as_const(m_items))
        (item.status() == TaskStatus::done ? done : open).append(TodoLine{false, item, true, 0, false});
    // Every row has its hairline but the last one shown of its part; the last open row keeps
    // it when the done header follows.
    if (!open.isEmpty())
        open.last().hairline = !done.isEmpty();
    if (!done.isEmpty()) {
        done.last().hairline = false;
        open.append(TodoLine{true, {}, false, int(done.size()), !m_doneCollapsed});
        if (!m_doneCollapsed)
            open.append(done);
    }
    const int before = count();
    const int openBefore = m_openCount;
    const int doneBefore = doneCount();
    // Taken from the number of done rows, because by now the open list may also hold the header
    // and the done rows.
    m_openCount = int(m_items.size() - done.size());
    m_lines.replace(open);
    if (count() != before || m_openCount != openBefore || doneCount() != doneBefore)
        emit countsChanged();
}

int TodoListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TodoListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TodoLine &line = m_lines[index.row()];
    switch (role) {
    case IsDoneHeaderRole:
        return line.doneHeader;
    case RowRole:
        return QVariant::fromValue(TaskLineRow(line.item));
    case IdRole:
        // Passed as a double, the number type of QML.
        return double(line.item.id());
    case HairlineRole:
        return line.hairline;
    case DoneCountRole:
        return line.doneCount;
    case ExpandedRole:
        return line.expanded;
    default:
        return {};
    }
}

QHash<int, QByteArray> TodoListModel::roleNames() const
{
    return {{IsDoneHeaderRole, "isDoneHeader"},
            {RowRole, "row"},
            {IdRole, "rowId"},
            {HairlineRole, "showHairline"},
            {DoneCountRole, "doneCount"},
            {ExpandedRole, "expanded"}};
}
