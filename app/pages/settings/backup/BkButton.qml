import QtQuick
import Ledra

// A full-width button of the backup and data screens: filled in the given colour, or
// outlined; dimmed and dead while not enabled.
Rectangle {
    id: root

    property string label
    property string icon
    property color tone: Theme.palette.primary
    property bool outlined: false
    property bool busy: false

    signal tapped()

    implicitWidth: 320
    implicitHeight: 44
    radius: 13
    color: root.outlined ? "transparent" : (area.pressed ? Qt.darker(root.tone, 1.12) : root.tone)
    border.width: root.outlined ? 1.2 : 0
    border.color: root.tone
    opacity: root.enabled ? 1 : 0.42

    Row {
        anchors.centerIn: parent
        spacing: 7
        ReportSpinner {
            visible: root.busy
            size: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon {
            visible: root.icon.length > 0 && !root.busy
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: 17
            color: root.outlined ? root.tone : "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.label
            color: root.outlined ? root.tone : "white"
            font: Theme.textFont(14.5, 700)
        }
    }
    TapArea {
        id: area
        anchors.fill: parent
        enabled: root.enabled && !root.busy
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
