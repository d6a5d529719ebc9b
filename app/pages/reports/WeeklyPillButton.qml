import QtQuick
import Ledra

// A pill button of the weekly screens and their dialogs: outlined, or filled with the
// accent when primary; a disabled one ignores taps and fades.
Rectangle {
    id: root

    property string label
    property string icon
    property bool primary: false
    property color fill: Theme.palette.primary
    property real fontSize: 13
    property real sidePadding: 13

    signal tapped()

    implicitWidth: row.implicitWidth + 2 * sidePadding
    implicitHeight: 34
    radius: height / 2
    opacity: enabled ? 1 : 0.45
    color: primary ? (area.pressed ? Qt.darker(fill, 1.12) : fill)
                   : (area.pressed ? Theme.palette.faintFill : Theme.palette.controlFill)
    border.width: primary ? 0 : 1
    border.color: Theme.palette.hairline

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        AppIcon {
            visible: root.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: root.fontSize + 2
            color: root.primary ? "white" : Theme.palette.inkSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.label
            color: root.primary ? "white" : Theme.palette.ink
            font: Theme.textFont(root.fontSize, root.primary ? 700 : 600)
        }
    }

    TapArea {
        id: area
        anchors.fill: parent
        enabled: root.enabled
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.tapped()
    }
}
