import QtQuick
import QtQuick.Layouts
import Ledra

// One task as a row of the timeline: the date rail with the status node on the timeline axis,
// the title line with its badges and the meta line. Taps, long presses and secondary presses
// go to the owner through the signals; the card keeps only its hover.
Item {
    id: root

    property taskLineRow item
    property bool showDivider: false
    property bool selectMode: false
    property bool selected: false
    // The owner handles long presses; without, a long hold counts as a tap.
    property bool handlesLongPress: false

    readonly property bool hovered: gestures.containsMouse
    readonly property bool selectedNow: selectMode && selected
    // The row's fields that several parts read, each read once: every read of `item.x` makes
    // a value wrapper for the garbage collector, and a scrolled card is given a new row on
    // every page.
    readonly property string idText: item.id
    readonly property bool done: item.inDoneBucket
    readonly property bool today: item.inTodayBucket
    readonly property bool overdue: item.inOverdueBucket
    readonly property string dueTone: item.dueTone
    readonly property taskRowLook look: Theme.taskRow

    // Positions are in window coordinates.
    signal tap()
    signal longPressStart(point position)
    signal longPressMove(point position)
    signal longPressEnd(point position)
    signal longPressCancel()
    signal secondaryTap(point position)

    objectName: "tl-row-" + idText
    implicitWidth: 360
    implicitHeight: Math.max(50, main.implicitHeight)

    // The date rail: month, day and for today "今天", right of the axis.
    Column {
        objectName: "tl-rail-" + root.idText
        x: 12 + (28 - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        Text {
            objectName: "tl-rail-month-" + root.idText
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: root.item.monthText
            color: root.today ? root.look.railToday : root.look.rail
            font: Theme.figureFont(10.5, 400)
            lineHeightMode: Text.FixedHeight
            lineHeight: 10.5 * 1.25
        }
        Text {
            objectName: "tl-rail-day-" + root.idText
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: root.item.dayText
            color: root.today ? root.look.railToday : root.look.rail
            font: Theme.figureFont(10.5, 700)
            lineHeightMode: Text.FixedHeight
            lineHeight: 10.5 * 1.25
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.today
            topPadding: 1
            text: "今天"
            color: root.look.railToday
            font: Theme.textFont(9, 700, 1)
            lineHeightMode: Text.FixedHeight
            lineHeight: 9 * 1.2
        }
    }

    TaskStatusNode {
        objectName: "tl-node-" + root.idText
        x: root.today ? 0 : 1
        y: root.today ? 19 : 20
        kind: root.item.node
    }

    Rectangle {
        id: main
        objectName: "tl-main-" + root.idText
        x: 48
        width: parent.width - x - 2 - (root.selectMode ? 4 + 20 + 2 : 0)
        height: parent.height
        implicitHeight: lines.implicitHeight + 12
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
            spacing: 2

            RowLayout {
                spacing: 0
                Layout.fillWidth: true

                TaskTitleText {
                    objectName: "tl-title-" + root.idText
                    text: root.item.title
                    done: root.done
                    Layout.fillWidth: true
                }
                DemoChip {
                    objectName: "tl-demo-" + root.idText
                    visible: root.item.isDemo
                    Layout.rightMargin: 5
                }
                AppIcon {
                    objectName: "tl-att-" + root.idText
                    visible: root.item.hasAttachments
                    name: "attach_file"
                    size: 12
                    color: root.done ? root.look.doneAttachment : root.look.attachment
                    Layout.leftMargin: 5
                }
                Text {
                    objectName: "tl-due-" + root.idText
                    textFormat: Text.PlainText
                    text: root.item.dueText
                    color: root.dueTone === "done" ? root.look.dueDone
                         : root.dueTone === "overdue" ? root.look.dueOverdue
                         : root.dueTone === "today" ? root.look.dueToday : root.look.duePlain
                    font: Theme.figureFont(10.5, root.dueTone === "overdue" || root.dueTone === "today" ? 700 : 600)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 10.5 * 1.25
                    Layout.leftMargin: 5
                }
            }

            RowLayout {
                visible: root.item.hasMeta
                spacing: 5
                Layout.fillWidth: true

                TaskMetaLine {
                    objectName: "tl-meta-" + root.idText
                    row: root.item
                    look: root.look
                    pixelSize: 11
                    lineHeight: 1.3
                    Layout.fillWidth: true
                }
                ChecklistPill {
                    objectName: "tl-ck-" + root.idText
                    visible: root.item.hasChecklist
                    text: root.item.checklistSummary
                    allDone: root.item.checklistAllDone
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
            tick.objectName = Qt.binding(() => "tl-sel-" + root.idText);
            tick.selected = Qt.binding(() => root.selectedNow);
        }
    }

    Rectangle {
        objectName: "rowDivider"
        visible: root.showDivider
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: root.look.hairline
    }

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
}
