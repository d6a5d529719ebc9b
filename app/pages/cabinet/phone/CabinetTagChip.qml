import QtQuick
import Ledra

// One capsule of the cabinet's tag strip: the accent on a light accent fill when selected,
// secondary text on the glass fill otherwise. The whole chip takes the tap and the long press.
Rectangle {
    id: root

    property string label
    property bool selected: false

    signal tapped()
    signal longPressed()

    implicitWidth: chipText.implicitWidth + 22
    height: 26
    radius: 13
    color: selected ? Theme.withOpacity(Theme.palette.primary, 0.14) : Theme.palette.glass2Fill
    border.width: 1
    border.color: selected ? Theme.withOpacity(Theme.palette.primary, 0.45) : Theme.withOpacity("white", 0.8)

    Text {
        id: chipText
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.label
        color: root.selected ? Theme.palette.primary : Theme.palette.inkSecondary
        font: Theme.textFont(11, 700)
    }
    TapArea {
        anchors.fill: parent
        onClicked: root.tapped()
        onPressAndHold: root.longPressed()
    }
}
