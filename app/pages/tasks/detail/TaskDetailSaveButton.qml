import QtQuick
import Ledra

// "保存" under the inline editors of the task detail: a blue pill, 34 high and at least 96
// wide; a tap anywhere on it reports tapped().
PressButton {
    id: root

    implicitWidth: Math.max(96, label.implicitWidth + 36)
    implicitHeight: 34

    SoftShadow {
        anchors.fill: pill
        shadow: Theme.palette.shadowRaised
        radius: 17
    }
    // From the top left to the bottom right.
    GradientBox {
        id: pill
        width: root.width
        height: root.height
        radius: 17
        from: Theme.accentGradientStart("blue")
        to: Theme.accentGradientEnd("blue")
        Text {
            id: label
            anchors.centerIn: parent
            text: "保存"
            color: "white"
            font: Theme.textFont(12.5, 700)
        }
    }
}
