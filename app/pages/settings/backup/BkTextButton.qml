import QtQuick
import Ledra

// A dialog action: a text button, or filled in its tone; dimmed and dead while not enabled.
Rectangle {
    id: root

    property string label
    property bool filled: false
    property color tone: Theme.palette.primary

    signal tapped()

    implicitWidth: labelText.implicitWidth + (root.filled ? 30 : 26)
    implicitHeight: 36
    radius: 11
    color: root.filled ? root.tone : (area.pressed ? Theme.palette.faintFill : "transparent")
    opacity: root.enabled ? 1 : 0.45

    Text {
        id: labelText
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.label
        color: root.filled ? "white" : Theme.palette.inkSecondary
        font: Theme.textFont(13.5, root.filled ? 700 : 600)
    }
    TapArea {
        id: area
        anchors.fill: parent
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
