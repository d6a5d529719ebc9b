import QtQuick
import Ledra

// One line's piece of the glowing line beside today's group, as tall as the line: the
// pieces of the group's lines together fade in at its top, glow through it and fade out at
// its end.
Item {
    id: root

    // This line's place among the group's lines, and their number.
    property int lineInGroup: 0
    property int linesInGroup: 1
    readonly property timelineLook look: Theme.timeline

    SoftShadow {
        anchors.fill: line
        radius: 2
        shadow: root.look.todayLineGlow
        openTop: root.lineInGroup > 0
        openBottom: root.lineInGroup < root.linesInGroup - 1
    }

    Rectangle {
        id: line
        objectName: "tl-today-line"
        x: 4.5
        width: 2
        height: parent.height
        gradient: Gradient {
            GradientStop { position: 0; color: root.look.todayLineColorAt(root.lineInGroup / root.linesInGroup) }
            GradientStop { position: 1; color: root.look.todayLineColorAt((root.lineInGroup + 1) / root.linesInGroup) }
        }
    }
}
