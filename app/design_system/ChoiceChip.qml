import QtQuick
import Ledra

// A pill that can be on (filled with the accent), with an optional dot, a second line and
// a trailing icon. Emits tapped().
Rectangle {
    id: root

    property string label
    property string sub
    property bool on: false
    property color dot: "transparent"
    property bool showDot: false
    property string trailingIcon
    property bool dimmed: false

    signal tapped()

    implicitWidth: row.implicitWidth + 22
    implicitHeight: Math.max(30, row.implicitHeight + 10)
    radius: Math.min(height / 2, 15)
    color: on ? Theme.palette.primary : Theme.withOpacity(Theme.palette.glass2Fill, 0.96)
    border.width: 1
    border.color: on ? Theme.palette.primary : Theme.palette.glass2Border
    opacity: dimmed ? 0.45 : 1

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        Rectangle {
            visible: root.showDot
            anchors.verticalCenter: parent.verticalCenter
            width: 7; height: 7; radius: 3.5
            color: root.dot
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "chipLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: root.label
                color: root.on ? "white" : Theme.palette.inkSecondary
                font: Theme.textFont(12, 600)
            }
            Text {
                visible: root.sub.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: root.sub
                color: root.on ? Theme.withOpacity("white", 0.86) : Theme.palette.inkTertiary
                font: Theme.textFont(9.5, 500)
            }
        }
        AppIcon {
            visible: root.trailingIcon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: root.trailingIcon
            size: 14
            color: root.on ? "white" : Theme.palette.inkTertiary
        }
    }

    TapArea {
        anchors.fill: parent
        enabled: !root.dimmed
        onClicked: root.tapped()
    }
}
