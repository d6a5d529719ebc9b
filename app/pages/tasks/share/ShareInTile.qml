import QtQuick
import QtQuick.Controls
import Ledra

// One staged file: its kind's icon, the name, the size and receiving time, "挂到任务" and the
// remove button.
Item {
    id: root

    required property string itemId
    required property string name
    required property string detail
    required property bool image

    signal attachTapped(string id)
    signal removeTapped(string id)

    ListView.onPooled: root.visible = false
    ListView.onReused: root.visible = true

    implicitWidth: 360
    implicitHeight: 72

    GlassContainer {
        width: parent.width
        height: 64
        level: GlassLevel.G2
        radius: 14

        AppIcon {
            id: kind
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: root.image ? "image" : "description"
            size: 24
            color: Theme.palette.primary
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: kind.right
            anchors.leftMargin: 12
            anchors.right: attach.left
            anchors.rightMargin: 8
            spacing: 3
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: root.name
                color: Theme.palette.ink
                font: Theme.textFont(13.5, 700)
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: root.detail
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11, 500)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Text {
            id: attach
            objectName: "share-in-attach-" + root.itemId
            anchors.right: remove.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 8
            rightPadding: 8
            topPadding: 6
            bottomPadding: 6
            text: "挂到任务"
            color: Theme.palette.primary
            font: Theme.textFont(13, 700)
            TapArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.attachTapped(root.itemId)
            }
        }
        Rectangle {
            id: remove
            objectName: "share-in-delete-" + root.itemId
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 30; height: 30; radius: 15
            color: removeArea.containsMouse ? Theme.palette.controlFill : "transparent"
            AppIcon { anchors.centerIn: parent; name: "close"; size: 17; color: Theme.palette.inkSecondary }
            TapArea {
                id: removeArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.removeTapped(root.itemId)
                ToolTip.visible: containsMouse
                ToolTip.text: "移除"
            }
        }
    }
}
