import QtQuick
import Ledra

// A light pill on the preview page's dark ground: an icon and a label.
Rectangle {
    id: root

    property string icon
    property string label

    signal tapped()

    width: row.implicitWidth + 28
    height: 36
    radius: 18
    color: area.containsMouse ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(1, 1, 1, 0.14)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: root.icon; size: 16; color: "white" }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.label
            color: "white"
            font: Theme.textFont(12.5, 700)
        }
    }
    TapArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
