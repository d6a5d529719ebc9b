pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// A pill of segments, one per label; the selected one is filled with the primary colour. A
// tap on any segment, the selected one too, reports its index.
Rectangle {
    id: root

    property string keyPrefix
    property var labels: []
    property int selectedIndex: 0

    signal changed(int index)

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: segments.implicitHeight + 4
    radius: height / 2
    color: Theme.palette.controlFill
    border.width: 1
    border.color: Theme.withOpacity("white", 0.8)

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
                objectName: root.keyPrefix + "_" + index
                implicitWidth: label.implicitWidth + 22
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
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.changed(segment.index)
                }
            }
        }
    }
}
