import QtQuick
import Ledra

// A small turning ring in the accent colour, shown while work is under way.
Item {
    id: root

    property real size: 22
    property bool running: visible
    property color tone: Theme.palette.primary

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: Math.max(2, root.size / 9)
        border.color: Theme.withOpacity(root.tone, 0.2)
    }
    Item {
        id: arc
        anchors.fill: parent
        clip: true
        Rectangle {
            width: root.size
            height: root.size
            radius: width / 2
            color: "transparent"
            border.width: Math.max(2, root.size / 9)
            border.color: root.tone
        }
        // Only the top-left quarter of the ring shows.
        Rectangle {
            x: root.size / 2
            width: root.size / 2
            height: root.size
            color: "transparent"
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: root.running
        }
    }
}
