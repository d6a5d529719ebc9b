import QtQuick
import Ledra

// The player's position slider: a track filled up to `value` (0 .. 1) with a round handle.
// Pressing or dragging reports the fraction under the pointer with moved(fraction).
Item {
    id: root

    property real value: 0

    signal moved(real fraction)

    height: 24

    function fractionAt(x: real): real {
        return track.width > 0 ? Math.max(0, Math.min(1, (x - track.x) / track.width)) : 0;
    }

    Rectangle {
        id: track
        x: 8
        width: parent.width - 16
        height: 4
        radius: 2
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.withOpacity(Theme.palette.inkTertiary, 0.3)

        Rectangle {
            width: parent.width * root.value
            height: parent.height
            radius: 2
            color: Theme.palette.primary
        }
    }
    Rectangle {
        objectName: "m23-slider-handle"
        width: 16
        height: 16
        radius: 8
        anchors.verticalCenter: parent.verticalCenter
        x: track.x + track.width * root.value - width / 2
        color: "white"
        border.width: 2
        border.color: Theme.palette.primary
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => root.moved(root.fractionAt(mouse.x))
        onPositionChanged: mouse => {
            if (pressed)
                root.moved(root.fractionAt(mouse.x));
        }
    }
}
