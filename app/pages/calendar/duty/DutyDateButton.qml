import QtQuick
import Ledra

// A pill with an icon and a day key; a tap reports tapped().
Rectangle {
    id: root

    property string icon: "calendar_today"
    property string dayKey

    signal tapped()

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 30
    radius: height / 2
    color: Theme.palette.controlFill
    border.width: 1
    border.color: Theme.palette.hairline

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: 14
            color: Theme.palette.primary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.dayKey
            color: Theme.palette.ink
            font: Theme.textFont(12.5, 700)
        }
    }
    TapArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
