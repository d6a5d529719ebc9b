import QtQuick
import Ledra

// The round selection tick of a row in selection mode: the fixed blue gradient with a white
// check when selected, else an empty ring. Its colours do not follow the accent.
Item {
    id: root

    property bool selected: false
    readonly property taskRowLook look: Theme.taskRow

    implicitWidth: 20
    implicitHeight: 20

    Rectangle {
        anchors.fill: parent
        visible: !root.selected
        radius: width / 2
        color: root.look.tickFill
        border.width: 1.5
        border.color: root.look.tickBorder
    }

    GradientDisc {
        anchors.fill: parent
        visible: root.selected
        from: root.look.selectStart
        to: root.look.selectEnd
        begin: Qt.point(-1, -1)
        end: Qt.point(1, 1)
    }

    AppIcon {
        anchors.centerIn: parent
        visible: root.selected
        name: "check"
        size: 13
        color: "white"
    }
}
