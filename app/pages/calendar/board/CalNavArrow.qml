import QtQuick
import Ledra

// A circular arrow of the calendar's toolbar; a tap reports its step (-1 or +1).
Rectangle {
    id: root

    property int step: 1
    property real size: 27

    signal shifted(int step)

    objectName: step < 0 ? "cal-nav-prev" : "cal-nav-next"
    width: size
    height: size
    radius: size / 2
    color: Theme.palette.glass2Fill
    border.width: 1
    border.color: Theme.palette.glass2Border
    AppIcon {
        anchors.centerIn: parent
        name: root.step < 0 ? "chevron_left" : "chevron_right"
        size: 18
        color: Theme.palette.inkSecondary
    }
    TapArea {
        anchors.fill: parent
        onClicked: root.shifted(root.step)
    }
}
