import QtQuick
import QtQuick.Controls
import Ledra

// One installer package: its file name (with "未完成" for an unfinished download), its version,
// size and time, and a close button that deletes it.
Item {
    id: root

    property string name
    property string detail
    property bool partial: false
    property bool busy: false

    signal deleteRequested()

    implicitWidth: 320
    implicitHeight: 56

    AppIcon {
        id: fileIcon
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        name: root.partial ? "hourglass_bottom" : "inventory_2"
        size: 18
        color: Theme.palette.inkTertiary
    }
    Column {
        anchors.left: fileIcon.right
        anchors.leftMargin: 16
        anchors.right: closeButton.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Row {
            width: parent.width
            spacing: 6
            Text {
                width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 6 : 0))
                textFormat: Text.PlainText
                text: root.name
                color: Theme.palette.ink
                font: Theme.textFont(13, 600)
                elide: Text.ElideMiddle
            }
            Rectangle {
                id: badge
                visible: root.partial
                width: badgeText.implicitWidth + 10
                height: 17
                radius: 8.5
                color: Theme.withOpacity(Theme.palette.warning, 0.16)
                Text { id: badgeText; anchors.centerIn: parent; text: "未完成"; color: Theme.palette.warning; font: Theme.textFont(10, 700) }
            }
        }
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.detail
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 500)
            elide: Text.ElideRight
        }
    }
    Rectangle {
        id: closeButton
        objectName: "pkg-tile-delete"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        radius: 15
        opacity: root.busy ? 0.4 : 1
        color: closeArea.pressed ? Theme.palette.faintFill : "transparent"
        AppIcon { anchors.centerIn: parent; name: "close"; size: 17; color: Theme.palette.inkSecondary }
        TapArea {
            id: closeArea
            anchors.fill: parent
            enabled: !root.busy
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.deleteRequested()
            ToolTip.visible: containsMouse
            ToolTip.text: "删除此安装包"
            ToolTip.delay: 500
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        x: 56
        width: parent.width - x
        height: 1
        color: Theme.palette.hairline
    }
}
