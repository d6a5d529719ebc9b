import QtQuick
import Ledra

// A square check box in the accent colour; toggled(bool) on a tap.
Rectangle {
    id: root

    property bool checked: false

    signal toggled(bool checked)

    implicitWidth: 20
    implicitHeight: 20
    radius: 5
    color: checked ? Theme.palette.primary : "transparent"
    border.width: checked ? 0 : 1.5
    border.color: Theme.palette.inkTertiary

    AppIcon {
        anchors.centerIn: parent
        visible: root.checked
        name: "check"
        size: 15
        color: "white"
    }
    TapArea { anchors.fill: parent; anchors.margins: -8; onClicked: root.toggled(!root.checked) }
}
