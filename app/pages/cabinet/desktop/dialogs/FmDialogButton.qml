import QtQuick
import Ledra

// A dialog button: a text button, or a filled one (red when danger); dimmed and inert while
// not enabled.
Rectangle {
    id: root

    property string text
    property bool filled: false
    property bool danger: false

    signal clicked()

    width: label.implicitWidth + 26
    height: 34
    radius: 10
    opacity: enabled ? 1 : 0.45
    color: !filled ? "transparent" : (danger ? Theme.palette.danger : Theme.palette.primary)
    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.text
        color: root.filled ? "white" : (root.danger ? Theme.palette.danger : Theme.palette.inkSecondary)
        font: Theme.textFont(13.5, root.filled ? 700 : 600)
    }
    TapArea {
        anchors.fill: parent
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
