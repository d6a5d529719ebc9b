import QtQuick
import Ledra

// The "检查更新" row: its value follows the check; while a new version waits unseen the row
// is prominent (accent-tinted, the value bold in the accent, an "更新" chip, a warning icon
// tile). It does not react while a check runs, and hides its chevron then.
Item {
    id: root

    property string value
    property bool prominent: false
    property bool checking: false

    signal tapped()

    implicitWidth: 320
    implicitHeight: 50

    Rectangle {
        anchors.fill: parent
        visible: root.prominent
        color: Theme.withOpacity(Theme.palette.primary, 0.08)
    }
    Rectangle {
        anchors.fill: parent
        visible: area.pressed
        color: Theme.palette.faintFill
    }
    Rectangle {
        id: tile
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        radius: 9
        color: Theme.withOpacity(root.prominent ? Theme.palette.warning : Theme.palette.success, 0.13)
        AppIcon {
            anchors.centerIn: parent
            name: "system_update"
            size: 17
            color: root.prominent ? Theme.palette.warning : Theme.palette.success
        }
    }
    Text {
        id: titleText
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: "检查更新"
        color: Theme.palette.ink
        font: Theme.textFont(14.5, 500)
    }
    Row {
        anchors.right: chevron.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Text {
            objectName: "settings_check_update_value"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - titleText.x - titleText.width - 110)
            textFormat: Text.PlainText
            text: root.value
            color: root.prominent ? Theme.palette.primary : Theme.palette.inkTertiary
            font: Theme.textFont(12, root.prominent ? 700 : 400)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Rectangle {
            objectName: "settings_update_prominent_chip"
            visible: root.prominent
            anchors.verticalCenter: parent.verticalCenter
            width: chipText.implicitWidth + 14
            height: 20
            radius: 10
            color: Theme.palette.primary
            Text {
                id: chipText
                anchors.centerIn: parent
                text: "更新"
                color: "white"
                font: Theme.textFont(10.5, 700)
            }
        }
    }
    AppIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: 18
        color: Theme.palette.inkTertiary
        opacity: root.checking ? 0 : 1
    }
    Rectangle {
        anchors.bottom: parent.bottom
        x: tile.x + tile.width + 12
        width: parent.width - x
        height: 1
        color: Theme.palette.hairline
    }
    TapArea {
        id: area
        anchors.fill: parent
        enabled: !root.checking
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
