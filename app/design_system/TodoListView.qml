pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The tasks as a flat to-do list: the open rows first, each with a round tick that completes
// or reopens it, then the header "已完成 N 项" under which the done rows fold away. A ListView
// over the TodoListModel's lines: only the lines in sight have items, and those are reused as
// it scrolls. The owner may control the fold through `doneCollapsed`; left undefined, the
// list keeps its own flag, starting collapsed. Every toggle reports the new value through
// doneCollapsedToggled(). A screen gives it a height to scroll in (and its own header above
// the lines, if any); without one it is as tall as all its lines. Row signals carry the row's
// taskLineRow item.
ListView {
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
    readonly property int openCount: items ? items.openCount : 0
    readonly property int doneCount: items ? items.doneCount : 0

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
    implicitHeight: contentHeight + topMargin + bottomMargin
    model: items
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds

    // The model folds the done rows; the fold is the owner's or the list's own.
    Binding {
        target: root.items
        property: "doneCollapsed"
        value: root.effectiveDoneCollapsed
        when: root.items !== null
    }

    delegate: TodoListLine {
        width: root.width - root.leftMargin - root.rightMargin
        now: root.now
        selectMode: root.selectMode
        // Read only in selection mode, so that a reused line outside it does not look up its row.
        selected: root.selectMode && root.isSelected(row.id)
        handlesLongPress: root.handlesLongPress
        onToggleFold: root.toggleDoneCollapsed()
        onTap: root.tap(row)
        onToggleDone: root.toggleDone(row)
        onLongPressStart: position => root.longPressStart(row, position)
        onLongPressMove: position => root.longPressMove(row, position)
        onLongPressEnd: root.longPressEnd(row)
        onLongPressCancel: root.longPressCancel(row)
        onSecondaryTap: position => root.secondaryTap(row, position)
    }

    // The usage hint under the lines, while there are any.
    footer: Qt.createComponent("TaskListFooter.qml")
    onFooterItemChanged: {
        const end = footerItem as TaskListFooter;
        if (!end)
            return;
        end.width = Qt.binding(() => root.width - root.leftMargin - root.rightMargin);
        end.hint = Qt.binding(() => root.footerHint);
        end.hintName = "todo-footer";
        end.empty = Qt.binding(() => root.count === 0);
    }
}
