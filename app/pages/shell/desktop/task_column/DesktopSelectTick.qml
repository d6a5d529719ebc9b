import QtQuick
import Ledra

// The selection tick of a desktop task row in select mode: a ring, filled and ticked while
// the row is selected.
Rectangle {
    id: root

    property bool selected

    objectName: "desktop-select-tick"
    width: 18
    height: 18
    radius: 9
    color: root.selected ? Theme.palette.primary : "transparent"
    border.width: root.selected ? 0 : 1.5
    border.color: Theme.taskRow.tickBorder

    AppIcon {
        objectName: "desktop-select-check"
        anchors.centerIn: parent
        visible: root.selected
        name: "check"
        size: 13
        color: "white"
    }
}
