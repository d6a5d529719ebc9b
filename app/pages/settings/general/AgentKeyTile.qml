pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// One agent key in the keys dialog: its name, when it was last used, a delete icon that asks
// to revoke it, and its whitelist chips with "点击改白名单" (a tap there opens the editor).
Rectangle {
    id: root

    property string name
    property string lastUsed
    property var categories: []

    signal editRequested()
    signal revokeRequested()

    implicitWidth: 440
    implicitHeight: column.height + 24
    radius: 14
    color: Theme.palette.glass2Fill
    border.width: 1
    border.color: Theme.palette.hairline

    Column {
        id: column
        x: 14
        y: 12
        width: parent.width - 28
        spacing: 8
        Item {
            width: parent.width
            height: 34
            AppIcon { id: keyIcon; name: "vpn_key"; size: 18; color: Theme.palette.primary; anchors.verticalCenter: parent.verticalCenter }
            Column {
                anchors.left: keyIcon.right
                anchors.leftMargin: 8
                anchors.right: deleteButton.left
                anchors.verticalCenter: parent.verticalCenter
                Text { width: parent.width; textFormat: Text.PlainText; text: root.name; color: Theme.palette.ink; font: Theme.textFont(14, 700); elide: Text.ElideRight }
                Text { textFormat: Text.PlainText; text: root.lastUsed; color: Theme.palette.inkTertiary; font: Theme.textFont(11.5, 500) }
            }
            Rectangle {
                id: deleteButton
                objectName: "agent-key-revoke"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 15
                color: deleteArea.pressed ? Theme.withOpacity(Theme.palette.danger, 0.12) : "transparent"
                AppIcon { anchors.centerIn: parent; name: "delete_outline"; size: 18; color: Theme.palette.danger }
                TapArea { id: deleteArea; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: root.revokeRequested() }
            }
        }
        Flow {
            objectName: "agent-key-whitelist"
            width: parent.width
            spacing: 6
            Repeater {
                model: root.categories
                Rectangle {
                    id: chip
                    required property string modelData
                    width: chipText.implicitWidth + 16
                    height: 24
                    radius: 12
                    color: Theme.withOpacity(Theme.palette.primary, 0.1)
                    Text { id: chipText; anchors.centerIn: parent; textFormat: Text.PlainText; text: chip.modelData; color: Theme.palette.primary; font: Theme.textFont(11.5, 600) }
                }
            }
            Rectangle {
                width: editText.implicitWidth + 16
                height: 24
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: Theme.palette.hairline
                Text { id: editText; anchors.centerIn: parent; text: "点击改白名单"; color: Theme.palette.inkSecondary; font: Theme.textFont(11.5, 500) }
            }
        }
    }
    TapArea {
        objectName: "agent-key-edit-area"
        x: 0
        y: column.y + 42
        width: parent.width
        height: parent.height - y
        cursorShape: Qt.PointingHandCursor
        onClicked: root.editRequested()
    }
}
