pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The tasks as a flat to-do list: the open rows first, each with a round tick that completes
// or reopens it, then the header "已完成 N 项" under which the done rows fold away. The owner
// may control the fold through `doneCollapsed`; left undefined, the list keeps its own flag,
// starting collapsed. Every toggle reports the new value through doneCollapsedToggled().
// It does not scroll; the screen places it in its own scrolling column. Row signals carry the
// row's taskLineRow item.
Item {
    id: root

    property TodoListModel items: null
    // The current time, for the overdue days.
    property date now: new Date()
    property string footerHint
    property bool selectMode: false
    // Task ids of the selected rows, or null.
    property var selectedIds: null
    // true or false when the owner controls the fold; undefined or null leaves it to the list.
    property var doneCollapsed
    // The owner handles long presses; without, a long hold counts as a tap.
    property bool handlesLongPress: false

    property bool localDoneCollapsed: true
    readonly property bool controlled: doneCollapsed !== undefined && doneCollapsed !== null
    readonly property bool effectiveDoneCollapsed: controlled ? !!doneCollapsed : localDoneCollapsed
    readonly property int openCount: items ? items.openRows.count : 0
    readonly property int doneCount: items ? items.doneRows.count : 0

    // Positions are in window coordinates.
    signal tap(var item)
    signal toggleDone(var item)
    signal longPressStart(var item, point position)
    signal longPressMove(var item, point position)
    signal longPressEnd(var item)
    signal longPressCancel(var item)
    signal secondaryTap(var item, point position)
    // After every tap on the done header, with the new collapse state.
    signal doneCollapsedToggled(bool collapsed)

    function isSelected(id: real): bool {
        return !!root.selectedIds && root.selectedIds.indexOf(id) >= 0;
    }

    function toggleDoneCollapsed() {
        const collapsed = !root.effectiveDoneCollapsed;
        if (!root.controlled)
            root.localDoneCollapsed = collapsed;
        root.doneCollapsedToggled(collapsed);
    }

    objectName: "todo-list"
    implicitWidth: 360
    implicitHeight: column.height + (footer.visible ? 10 + footer.implicitHeight : 0) + 8

    component RowDelegate: TodoRow {
        required property taskLineRow row
        required property int index

        width: column.width
        item: row
        now: root.now
        selectMode: root.selectMode
        selected: root.isSelected(row.id)
        handlesLongPress: root.handlesLongPress
        onTap: root.tap(row)
        onToggleDone: root.toggleDone(row)
        onLongPressStart: position => root.longPressStart(row, position)
        onLongPressMove: position => root.longPressMove(row, position)
        onLongPressEnd: root.longPressEnd(row)
        onLongPressCancel: root.longPressCancel(row)
        onSecondaryTap: position => root.secondaryTap(row, position)
    }

    Column {
        id: column
        width: parent.width

        Repeater {
            model: root.items ? root.items.openRows : null

            RowDelegate {
                showHairline: root.doneCount > 0 || index < root.openCount - 1
            }
        }

        TodoDoneHeader {
            width: parent.width
            visible: root.doneCount > 0
            count: root.doneCount
            expanded: !root.effectiveDoneCollapsed
            onToggle: root.toggleDoneCollapsed()
        }

        Repeater {
            model: root.items && !root.effectiveDoneCollapsed ? root.items.doneRows : null

            RowDelegate {
                showHairline: index < root.doneCount - 1
            }
        }
    }

    Text {
        id: footer
        objectName: "todo-footer"
        y: column.height + 10
        width: parent.width
        visible: root.footerHint !== ""
        text: root.footerHint
        horizontalAlignment: Text.AlignHCenter
        color: Theme.taskRow.footer
        font: Theme.textFont(9.5, 400, 0.2)
    }
}
