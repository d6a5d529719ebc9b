import QtQuick
import Ledra

// The ring round the control that holds the keyboard focus, in the accent colour, 3 px
// outside it (or just inside the part of it that shows, where what holds it cuts off what
// lies outside, or part of the control).
// KeyboardNavigation lays it inside the control (so that it moves, clips and goes with it)
// and hands over the control's corner radius (TapArea.focusRadius, or its rounded box's).
Rectangle {
    objectName: "focusRing"

    // The control's corner radius, or below 0 for a control that names none.
    property real controlRadius: -1
    // Drawn just inside the control (where what holds it cuts off what lies outside).
    property bool inside: false
    // Inside: the part of the control that shows, in its coordinates (empty for all of it).
    property rect shownPart
    readonly property real spread: inside ? 0 : 3
    readonly property bool partly: inside && shownPart.width > 0 && shownPart.height > 0

    anchors.fill: parent
    anchors.leftMargin: partly ? shownPart.x : -spread
    anchors.topMargin: partly ? shownPart.y : -spread
    anchors.rightMargin: partly ? parent.width - shownPart.x - shownPart.width : -spread
    anchors.bottomMargin: partly ? parent.height - shownPart.y - shownPart.height : -spread
    z: 1000
    radius: controlRadius >= 0 ? controlRadius + spread : Math.min(height / 2, 9)
    color: "transparent"
    border.width: 2
    border.color: Theme.palette.primary
}
