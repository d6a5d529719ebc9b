import QtQuick
import Ledra

// A capsule button of the share dialogs: light with a hairline border, or filled with the
// blue gradient and a white heavy label; while busy it shows a spinner and ignores taps.
Rectangle {
    id: root

    property string label
    property bool filled: false
    property bool busy: false

    signal tapped()

    implicitHeight: 42
    radius: height / 2
    color: root.filled ? "transparent" : Theme.palette.controlFill
    border.width: root.filled ? 0 : 1
    border.color: Theme.palette.hairline

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        visible: root.filled
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.palette.accentGradientStart }
            GradientStop { position: 1; color: Theme.palette.accentGradientEnd }
        }
    }

    Text {
        anchors.centerIn: parent
        visible: !root.busy
        textFormat: Text.PlainText
        text: root.label
        color: root.filled ? "white" : Theme.palette.inkSecondary
        font: Theme.textFont(13.5, root.filled ? 800 : 600)
    }
    ShareSpinner {
        anchors.centerIn: parent
        visible: root.busy
        size: 18
        tone: root.filled ? "white" : Theme.palette.primary
    }
    TapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (!root.busy)
                root.tapped();
        }
    }
}
