import QtQuick
import Ledra

// A capsule lightly tinted and bordered with its colour, with an icon and a bold label in
// that colour; a tap anywhere on it runs it.
Rectangle {
    id: root

    property string label
    property string icon
    property color tone: Theme.palette.primary

    signal tapped()

    implicitWidth: row.implicitWidth + 18
    implicitHeight: 30
    radius: height / 2
    color: Theme.withOpacity(root.tone, 0.1)
    border.width: 1
    border.color: Theme.withOpacity(root.tone, 0.35)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: 14
            color: root.tone
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.label
            color: root.tone
            font: Theme.textFont(12, 700)
        }
    }
    TapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
