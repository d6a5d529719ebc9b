import QtQuick
import Ledra

// The round tick at the start of a to-do row: a green disc with a white check when the task
// is done, else an empty ring. A tap anywhere on its square emits tapped() and reaches
// nothing below it.
Item {
    id: root

    property bool done: false
    readonly property taskRowLook look: Theme.taskRow

    signal tapped()

    implicitWidth: 22
    implicitHeight: 22

    Rectangle {
        anchors.fill: parent
        visible: !root.done
        radius: width / 2
        color: root.look.tickFill
        border.width: 1.5
        border.color: root.look.tickBorder
    }

    GradientDisc {
        anchors.fill: parent
        visible: root.done
        from: root.look.doneTickStart
        to: root.look.doneTickEnd
        begin: Qt.point(-1, -1)
        end: Qt.point(1, 1)
    }

    AppIcon {
        anchors.centerIn: parent
        visible: root.done
        name: "check"
        size: 15
        color: "white"
    }

    TapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
