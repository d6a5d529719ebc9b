import QtQuick
import Ledra

// The ring round the control that holds the keyboard focus, in the accent colour, 3 px
// outside it (or just inside, where what holds it cuts off what lies outside).
// KeyboardNavigation lays it inside the control (so that it moves, clips and goes with it)
// and hands over the control's corner radius (TapArea.focusRadius, or its rounded box's).
Rectangle {
    objectName: "focusRing"

    // The control's corner radius, or below 0 for a control that names none.
    property real controlRadius: -1
    // Drawn just inside the control (where what holds it cuts off what lies outside).
    property bool inside: false
    readonly property real spread: inside ? 0 : 3

    anchors.fill: parent
    anchors.margins: -spread
    z: 1000
    radius: controlRadius >= 0 ? controlRadius + spread : Math.min(height / 2, 9)
    color: "transparent"
    border.width: 2
    border.color: Theme.palette.primary
}
