pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// A capsule of segments of the statistics page: one per label, the selected one filled with
// the accent and white text. Each segment is named by its entry in `keys`; a tap reports its
// index (the page decides what a tap does).
Rectangle {
    id: root

    property var labels: []
    property var keys: []
    property int selectedIndex: 0

    signal segmentTapped(int index)

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: segments.implicitHeight + 4
    radius: height / 2
    color: Theme.palette.controlFill
    border.width: 1
    border.color: Theme.palette.hairline

    Row {
        id: segments
        anchors.centerIn: parent

        Repeater {
            model: root.labels

            delegate: Rectangle {
                id: segment
                required property string modelData
                required property int index
                readonly property bool selected: index === root.selectedIndex
                objectName: root.keys[index] ?? ""
                implicitWidth: label.implicitWidth + 20
                implicitHeight: label.implicitHeight + 8
                radius: height / 2
                color: selected ? Theme.palette.primary : "transparent"

                Text {
                    id: label
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: segment.modelData
                    color: segment.selected ? "white" : Theme.palette.inkSecondary
                    font: Theme.textFont(10.5, 700)
                }

                TapArea {
                    anchors.fill: parent
                    onClicked: root.segmentTapped(segment.index)
                }
            }
        }
    }
}
