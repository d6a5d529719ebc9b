import QtQuick
import Ledra

// One end of the weekly range: its caption over the date ("03-02 周一"); a tap opens the picker.
Rectangle {
    id: root

    property string caption
    property string dateText

    signal tapped()

    implicitHeight: 54
    radius: 12
    color: area.pressed ? Theme.palette.faintFill : Theme.palette.controlFill
    border.width: 1
    border.color: Theme.palette.hairline

    Column {
        anchors.verticalCenter: parent.verticalCenter
        x: 12
        width: parent.width - 24
        spacing: 2
        Text {
            textFormat: Text.PlainText
            text: root.caption
            color: Theme.palette.inkTertiary
            font: Theme.textFont(10.5, 600)
        }
        Text {
            objectName: "weekly-date-text"
            width: parent.width
            textFormat: Text.PlainText
            text: root.dateText
            color: Theme.palette.ink
            font: Theme.textFont(15, 700)
            elide: Text.ElideRight
        }
    }

    TapArea {
        id: area
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
