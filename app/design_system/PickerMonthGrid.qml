pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// Six weeks of one month, Sunday first: today ringed, the selected day on a red disc.
Grid {
    id: root

    property var cells: []
    property int selectedDay: 0
    property int todayDay: 0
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
            width: root.width / 7
            height: 42
            objectName: cell.modelData > 0 ? "ccp-day-" + cell.modelData : ""

            Rectangle {
                anchors.centerIn: parent
                visible: cell.today && !cell.selected
                width: 38.5; height: 38.5; radius: 19.25
                color: "transparent"
                border.width: 1.5
                border.color: root.todayRing
            }
            Rectangle {
                anchors.centerIn: parent
                visible: cell.selected
                width: 38; height: 38; radius: 19
                gradient: Gradient {
                    GradientStop { position: 0; color: root.accent }
                    GradientStop { position: 1; color: root.accentDeep }
                }
            }
            Text {
                anchors.centerIn: parent
                visible: cell.modelData > 0
                text: cell.modelData
                color: cell.selected ? "white" : cell.today ? root.accent : Theme.palette.inkSecondary
                font: Theme.textFont(14.5, cell.selected ? 700 : cell.today ? 800 : 500)
            }
            MouseArea {
                anchors.fill: parent
                enabled: cell.modelData > 0
                onClicked: root.picked(cell.modelData)
            }
        }
    }
}
