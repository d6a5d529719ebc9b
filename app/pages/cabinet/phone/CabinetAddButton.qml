import QtQuick
import Ledra

// A small capsule of the flat cabinet's add row: an icon and a label in the accent colour.
Rectangle {
    id: root

    property string icon
    property string label

    signal tapped()

    implicitWidth: row.implicitWidth + 16
    height: 26
    radius: 13
    color: Theme.withOpacity(Theme.palette.primary, 0.1)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 3
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: root.icon; size: 13; color: Theme.palette.primary }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.label
            color: Theme.palette.primary
            font: Theme.textFont(11, 700)
        }
    }
    TapArea { anchors.fill: parent; onClicked: root.tapped() }
}
