import QtQuick
import Ledra

// One cell of the home shell's tab bar: the icon above the label, in the accent colour
// when selected and muted otherwise. A tap anywhere in the cell selects it.
Item {
    id: cell

    property string label
    property string icon
    property bool selected: false

    signal tapped()

    height: 64

    Column {
        anchors.centerIn: parent
        spacing: 2
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: cell.icon
            size: 22
            color: cell.selected ? Theme.palette.primary : Theme.palette.muted
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: cell.label
            color: cell.selected ? Theme.palette.primary : Theme.palette.muted
            font: Theme.textFont(11, cell.selected ? 700 : 500)
        }
    }
    TapArea {
        anchors.fill: parent
        onClicked: cell.tapped()
    }
}
