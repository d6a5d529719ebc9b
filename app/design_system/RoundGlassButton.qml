import QtQuick
import Ledra

// A 30 × 30 circular glass button with a centred icon, as the top bar uses it.
GlassContainer {
    id: root

    property string icon
    property real iconSize: 14

    level: GlassLevel.G2
    radius: 15
    tappable: true
    width: 30
    height: 30

    AppIcon {
        anchors.centerIn: parent
        name: root.icon
        size: root.iconSize
        color: Theme.palette.inkSecondary
    }
}
