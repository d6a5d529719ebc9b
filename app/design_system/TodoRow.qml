import QtQuick
import QtQuick.Layouts
import Ledra

// One task of the to-do list: the round done tick, the title line with the attachment icon,
// the overdue days and the relative registration time, and the meta line. A tap on the tick
// emits toggleDone() only; the rest of the row reports taps, long presses and secondary
// presses like the task card. The row keeps only its hover.
Item {
    id: root

    property taskLineRow item
    // The current time, for the overdue days.
    property date now: new Date()
    property bool showHairline: false
    property bool selectMode: false
    property bool selected: false
    // The owner handles long presses; without, a long hold counts as a tap.
    property bool handlesLongPress: false

    readonly property bool hovered: gestures.containsMouse
    readonly property bool selectedNow: selectMode && selected
    // The row's id as text, read once for every part's name: every read of `item.x` makes a
    // value wrapper for the garbage collector, and a scrolled row is given a new row on every
    // page.
    readonly property string idText: item.id
    readonly property bool done: item.statusDone
    readonly property bool overdue: item.openAndOverdue
    readonly property taskRowLook look: Theme.taskRow

    // Positions are in window coordinates.
    signal tap()
    signal toggleDone()
    signal longPressStart(point position)
    signal longPressMove(point position)
    signal longPressEnd(point position)
    signal longPressCancel()
    signal secondaryTap(point position)

    objectName: "todo-row-" + idText
    implicitWidth: 360
    implicitHeight: Math.max(44, main.implicitHeight)

    TaskRowGestures {
        id: gestures
        anchors.fill: parent
        handlesLongPress: root.handlesLongPress
        onTap: root.tap()
        onLongPressStart: position => root.longPressStart(position)
        onLongPressMove: position => root.longPressMove(position)
        onLongPressEnd: position => root.longPressEnd(position)
        onLongPressCancel: root.longPressCancel()
        onSecondaryTap: position => root.secondaryTap(position)
    }

    DoneTick {
        objectName: "todo-check-" + root.idText
        x: 2
        anchors.verticalCenter: parent.verticalCenter
        done: root.done
        onTapped: root.toggleDone()
    }

    Rectangle {
        id: main
        objectName: "todo-main-" + root.idText
        x: 2 + 22 + 8
        width: parent.width - x - 2 - (root.selectMode ? 4 + 20 + 2 : 0)
        height: parent.height
        implicitHeight: lines.implicitHeight + 10
        color: root.overdue ? root.look.overdueFill
             : root.selectedNow ? root.look.selectedFill
             : root.hovered ? root.look.hoverFill : "transparent"

        Rectangle {
            visible: root.overdue
            width: 2
            height: parent.height
            color: root.look.overdueEdge
        }

        ColumnLayout {
            id: lines
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 8
            anchors.rightMargin: 2
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            RowLayout {
                spacing: 5
                Layout.fillWidth: true

                TaskTitleText {
                    objectName: "todo-title-" + root.idText
                    text: root.item.title
                    done: root.done
                    Layout.fillWidth: true
                }
                AppIcon {
                    objectName: "todo-att-" + root.idText
                    visible: root.item.hasAttachments
                    name: "attach_file"
                    size: 12
                    color: root.done ? root.look.doneAttachment : root.look.attachment
                }
                Text {
                    objectName: "todo-overdue-" + root.idText
                    visible: root.overdue
                    textFormat: Text.PlainText
                    text: root.overdue ? root.item.overdueLabel(root.now) : ""
                    color: root.look.dueOverdue
                    font: Theme.textFont(10.5, 700)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 10.5 * 1.25
                }
                Text {
                    objectName: "todo-rel-" + root.idText
                    textFormat: Text.PlainText
                    text: root.item.when
                    color: root.done ? root.look.dueDone : root.look.duePlain
                    font: Theme.textFont(10.5, root.done ? 400 : 600)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 10.5 * 1.25
                }
            }

            RowLayout {
                visible: root.item.hasMeta
                spacing: 5
                Layout.fillWidth: true

                TaskMetaLine {
                    objectName: "todo-meta-" + root.idText
                    row: root.item
                    look: root.look
                    partColours: false
                    pixelSize: 10.5
                    lineHeight: 1.25
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "todo-ck-" + root.idText
                    visible: root.item.hasChecklist
                    textFormat: Text.PlainText
                    text: root.item.checklistSummary
                    color: root.item.checklistAllDone ? root.look.checklistAllDone : root.look.checklistOpen
                    font: Theme.textFont(10, 800)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 10 * 1.1
                }
            }
        }
    }

    Component {
        id: selectTick
        SelectTick {}
    }

    // Made only in selection mode.
    Loader {
        active: root.selectMode
        x: parent.width - 2 - 2 - width
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: selectTick
        onLoaded: {
            const tick = item as SelectTick;
            tick.objectName = Qt.binding(() => "todo-sel-" + root.idText);
            tick.selected = Qt.binding(() => root.selectedNow);
        }
    }

    Rectangle {
        objectName: "rowDivider"
        visible: root.showHairline
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: root.look.hairline
    }
}
