import QtQuick
import Ledra

// An entrance around one block: after its delay the block fades in while rising 10 pixels
// into place, over 600 ms. A pending delay ends with the block.
Item {
    id: root

    property int delay: 0
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: 0
        y: 10
    }

    SequentialAnimation {
        running: true
        PauseAnimation { duration: root.delay }
        ParallelAnimation {
            NumberAnimation {
                target: holder; property: "opacity"; to: 1; duration: 600
                easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.motionCurve
            }
            NumberAnimation {
                target: holder; property: "y"; to: 0; duration: 600
                easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.motionCurve
            }
        }
    }
}
