import QtQuick
import Ledra

// One gathered file: its type block, name, source label and tags, and whether it is in the
// cloud. tapped(fileId) on a tap.
Rectangle {
    id: root

    required property int index
    required property real fileId
    required property string name
    required property string extension
    required property string typeText
    required property string source
    required property var tags
    required property bool uploaded

    signal tapped(real fileId)

    objectName: "knowledge-row-" + fileId
    height: 62
    radius: 12
    color: area.pressed ? Theme.palette.faintFill : Theme.palette.glass2Fill
    border.width: 1
    border.color: Theme.palette.hairline

    ListView.onPooled: visible = false
    ListView.onReused: visible = true

    Rectangle {
        id: typeBlock
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 38; height: 38; radius: 9
        readonly property color tone: Theme.fileTypeColor(root.extension)
        color: Theme.withOpacity(tone, 0.14)
        Text {
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: root.typeText
            color: typeBlock.tone
            font: Theme.textFont(root.typeText.length > 3 ? 9.5 : 11, 800)
        }
    }
    Column {
        x: typeBlock.x + typeBlock.width + 12
        anchors.verticalCenter: parent.verticalCenter
        width: cloud.x - x - 8
        spacing: 4
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.name
            color: Theme.palette.ink
            font: Theme.textFont(13.5, 650)
            elide: Text.ElideMiddle
        }
        Row {
            width: parent.width
            spacing: 6
            clip: true
            Text {
                objectName: "knowledge-source-" + root.fileId
                textFormat: Text.PlainText
                text: root.source
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11.5, 500)
                elide: Text.ElideRight
                width: Math.min(implicitWidth, parent.width * 0.6)
            }
            Repeater {
                model: root.tags
                delegate: Rectangle {
                    required property string modelData
                    width: tagText.implicitWidth + 10; height: 16; radius: 8
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    color: Theme.withOpacity(Theme.palette.primary, 0.1)
                    Text { id: tagText; anchors.centerIn: parent; textFormat: Text.PlainText; text: parent.modelData; color: Theme.palette.primary; font: Theme.textFont(10, 600) }
                }
            }
        }
    }
    AppIcon {
        id: cloud
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: root.uploaded ? "cloud_done" : "cloud_queue"
        size: 17
        color: root.uploaded ? Theme.palette.success : Theme.palette.inkTertiary
    }
    TapArea { id: area; anchors.fill: parent; onClicked: root.tapped(root.fileId) }
}
