import QtQuick
import Ledra

// The "示例" chip of a guest's demonstration task.
Rectangle {
    id: root

    readonly property taskRowLook look: Theme.taskRow

    implicitWidth: label.implicitWidth + 10
    implicitHeight: label.implicitHeight + 3
    radius: height / 2
    color: look.demoFill
    border.width: 1
    border.color: look.demoBorder

    Text {
        id: label
        anchors.centerIn: parent
        text: "示例"
        color: root.look.demoText
        font: Theme.textFont(9, 700)
        lineHeightMode: Text.FixedHeight
        lineHeight: 9 * 1.2
    }
}
