import QtQuick
import Ledra

// A category of the weekly material as a pill: its colour dot, a tick when chosen, the name
// and the number of entries in the range. Chosen chips take the accent tint.
Rectangle {
    id: root

    property string name
    property int count: 0
    property bool selected: false

    signal tapped()

    implicitWidth: row.implicitWidth + 22
    implicitHeight: 30
    radius: 15
    color: selected ? Theme.withOpacity(Theme.palette.primary, 0.14) : Theme.palette.controlFill
    border.width: 1
    border.color: selected ? Theme.withOpacity(Theme.palette.primary, 0.55) : Theme.palette.hairline
    Behavior on color { ColorAnimation { duration: 150 } }
    Behavior on border.color { ColorAnimation { duration: 150 } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 7; height: 7; radius: 3.5
            color: Theme.category(root.name).color
        }
        AppIcon {
            visible: root.selected
            anchors.verticalCenter: parent.verticalCenter
            name: "check"
            size: 13
            color: Theme.palette.primary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.name
            color: root.selected ? Theme.palette.primary : Theme.palette.inkSecondary
            font: Theme.textFont(12, 600)
            Behavior on color { ColorAnimation { duration: 150 } }
        }
        Text {
            objectName: "weekly-chip-count"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.count
            color: root.selected ? Theme.withOpacity(Theme.palette.primary, 0.8) : Theme.palette.inkTertiary
            font: Theme.textFont(11, 700)
        }
    }

    TapArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
