pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// Six weeks of one month, Sunday first: today ringed, the selected day on a red disc; days
// outside firstDay .. lastDay are faded and take no tap. A day that takes taps answers the
// pointer with a round ink of radius 21 in the accent: a faint highlight while hovered or
// pressed, and a stronger splash that spreads while it is held.
Grid {
    id: root

    property var cells: []
    property int selectedDay: 0
    property int todayDay: 0
    property int firstDay: 1
    property int lastDay: 31
    property color accent
    property color accentDeep
    property color todayRing

    signal picked(int day)

    columns: 7
    rowSpacing: 2
    height: 262

    Repeater {
        model: root.cells
        Item {
            id: cell
            required property int modelData
            required property int index
            readonly property bool selected: cell.modelData > 0 && cell.modelData === root.selectedDay
            readonly property bool today: cell.modelData > 0 && cell.modelData === root.todayDay
            readonly property bool pickable: cell.modelData >= root.firstDay && cell.modelData <= root.lastDay
            width: root.width / 7
            height: 42
            objectName: cell.modelData > 0 ? "ccp-day-" + cell.modelData : ""

            // The ink lies under the marks and the number, like a pressed surface's tint.
            Rectangle {
                objectName: tapArea.enabled ? "ccp-day-highlight" : ""
                anchors.centerIn: parent
                width: 42; height: 42; radius: 21
                color: Theme.withOpacity(root.accent, 0.10)
                opacity: tapArea.enabled && (tapArea.containsMouse || tapArea.pressed) ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 120 } }
            }
            Rectangle {
                objectName: tapArea.enabled ? "ccp-day-splash" : ""
                anchors.centerIn: parent
                width: 42; height: 42; radius: 21
                color: Theme.withOpacity(root.accent, 0.35)
                opacity: tapArea.pressed ? 1 : 0
                scale: tapArea.pressed ? 1 : 0.5
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
            }
            Rectangle {
                anchors.centerIn: parent
                visible: cell.today && !cell.selected
                width: 38.5; height: 38.5; radius: 19.25
                color: "transparent"
                border.width: 1.5
                border.color: root.todayRing
            }
            // The selected day's disc grows in when it appears: from 0.4 to 1 over 340 ms,
            // overshooting a little, while it turns opaque.
            GradientDisc {
                id: selectedDisc
                objectName: cell.selected ? "ccp-selected-disc" : ""
                anchors.centerIn: parent
                visible: cell.selected
                width: 38; height: 38
                from: root.accent
                to: root.accentDeep
                begin: Qt.point(-1, -1)
                end: Qt.point(1, 1)
                property real grow: 1
                scale: grow
                opacity: Math.min(1, Math.max(0, 0.6 * grow + 0.4))
                onVisibleChanged: if (visible) growIn.restart()
                Component.onCompleted: if (visible) growIn.restart()

                NumberAnimation {
                    id: growIn
                    objectName: "ccp-selected-grow"
                    target: selectedDisc
                    property: "grow"
                    from: 0.4
                    to: 1
                    duration: 340
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.3, 1.5, 0.4, 1.0, 1, 1]
                }
            }
            Text {
                anchors.centerIn: parent
                visible: cell.modelData > 0
                opacity: cell.pickable ? 1 : 0.3
                textFormat: Text.PlainText
                text: cell.modelData
                color: cell.selected ? "white" : cell.today ? root.accent : Theme.palette.inkSecondary
                font: Theme.figureFont(14.5, cell.selected ? 700 : cell.today ? 800 : 500)
            }
            TapArea {
                id: tapArea
                anchors.fill: parent
                enabled: cell.modelData > 0 && cell.pickable
                hoverEnabled: enabled
                onClicked: root.picked(cell.modelData)
            }
        }
    }
}
