import QtQuick
import Ledra

// One line of the to-do list, made by its ListView for a TodoListModel line: a task row or
// the header of the done rows. The header is made only for its line; the row only hides
// there, since nearly every line is a row and delegates are reused.
Item {
    id: root

    // The model's roles.
    required property bool isDoneHeader
    required property taskLineRow row
    required property bool showHairline
    required property int doneCount
    required property bool expanded

    property date now: new Date()
    property bool selectMode: false
    property bool selected: false
    property bool handlesLongPress: false

    signal toggleFold()
    signal tap()
    signal toggleDone()
    signal longPressStart(point position)
    signal longPressMove(point position)
    signal longPressEnd(point position)
    signal longPressCancel()
    signal secondaryTap(point position)

    // A line the view keeps for reuse is hidden until it shows a line again.
    ListView.onPooled: root.visible = false
    ListView.onReused: root.visible = true

    implicitWidth: 360
    implicitHeight: isDoneHeader ? header.implicitHeight : todo.implicitHeight

    Component {
        id: doneHeader
        TodoDoneHeader {}
    }

    // Made only for the header line.
    Loader {
        id: header
        active: root.isDoneHeader
        width: root.width
        sourceComponent: doneHeader
        onLoaded: {
            const line = item as TodoDoneHeader;
            line.count = Qt.binding(() => root.doneCount);
            line.expanded = Qt.binding(() => root.expanded);
            line.toggle.connect(root.toggleFold);
        }
    }

    TodoRow {
        id: todo
        visible: !root.isDoneHeader
        width: root.width
        item: root.row
        now: root.now
        showHairline: root.showHairline
        selectMode: root.selectMode
        selected: root.selected
        handlesLongPress: root.handlesLongPress
        onTap: root.tap()
        onToggleDone: root.toggleDone()
        onLongPressStart: position => root.longPressStart(position)
        onLongPressMove: position => root.longPressMove(position)
        onLongPressEnd: position => root.longPressEnd(position)
        onLongPressCancel: root.longPressCancel()
        onSecondaryTap: position => root.secondaryTap(position)
    }
}
