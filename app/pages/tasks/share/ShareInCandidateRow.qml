import QtQuick
import Ledra

// One task the share-in picker offers: a check-circle icon, the name and its code.
Item {
    id: root

    required property real taskId
    required property string name
    required property string code

    signal tapped(real id)

    ListView.onPooled: root.visible = false
    ListView.onReused: root.visible = true

    objectName: "share-in-task-" + root.taskId
    implicitHeight: root.code.length > 0 ? 54 : 44

    AppIcon {
        id: mark
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        name: "check_circle_outline"
        size: 20
        color: Theme.palette.primary
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: mark.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 18
        spacing: 2
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.name
            color: Theme.palette.ink
            font: Theme.textFont(13.5, 600)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            visible: root.code.length > 0
            textFormat: Text.PlainText
            text: root.code
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11, 500)
        }
    }
    TapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped(root.taskId)
    }
}
