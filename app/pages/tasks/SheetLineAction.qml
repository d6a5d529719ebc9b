import QtQuick
import Ledra

// A small tappable line of the task sheet: an icon and a text, highlighted on demand.
Item {
    id: root

    property string icon
    property string text
    property bool highlighted: false
    property color tint: highlighted ? Theme.palette.primary : Theme.palette.inkSecondary

    signal tapped()

    implicitWidth: line.implicitWidth
    implicitHeight: 26

    Row {
        id: line
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: root.icon; size: 15; color: root.tint }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: root.tint
            font: Theme.textFont(12.5, 600)
        }
    }
    MouseArea { anchors.fill: parent; onClicked: root.tapped() }
}
