import QtQuick
import Ledra

// A small turning arc in the given colour.
Item {
    id: root

    property real size: 18
    property color tone: Theme.palette.primary

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: Theme.withOpacity(root.tone, 0.25)
    }
    Item {
        anchors.fill: parent
        RotationAnimator on rotation {
            running: root.visible
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
        Item {
            width: root.size / 2
            height: root.size / 2
            clip: true
            Rectangle {
                width: root.size
                height: root.size
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: root.tone
            }
        }
    }
}
