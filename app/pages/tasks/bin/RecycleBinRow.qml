import QtQuick
import Ledra

// One deleted task: its name and the line of registration, category, deletion and days
// left (red at three days or fewer), then the restore and remove pills.
Item {
    id: root

    required property real taskId
    required property string name
    required property string detail
    required property bool urgent

    signal previewTapped(real id)
    signal restoreTapped(real id)
    signal purgeTapped(real id)

    ListView.onPooled: root.visible = false
    ListView.onReused: root.visible = true

    // Narrow rows put the pills under the texts, so the whole line of dates shows.
    readonly property bool narrow: width < 480

    objectName: "recycle-item-" + root.taskId
    implicitWidth: 360
    implicitHeight: card.height + 10

    GlassContainer {
        id: card
        width: root.width
        height: root.narrow ? 96 : 64
        level: GlassLevel.G2
        radius: 15

        Item {
            objectName: "recycle-preview-entry-" + root.taskId
            x: 14
            width: root.narrow ? parent.width - 28 : pills.x - x - 10
            height: root.narrow ? 56 : parent.height

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                spacing: 4
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: root.name
                    color: Theme.palette.ink
                    font: Theme.textFont(14, 700)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "recycle-detail-" + root.taskId
                    width: parent.width
                    textFormat: Text.PlainText
                    text: root.detail
                    color: root.urgent ? Theme.palette.danger : Theme.palette.inkTertiary
                    font: Theme.textFont(11, 500)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            TapArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.previewTapped(root.taskId)
            }
        }

        Row {
            id: pills
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: root.narrow ? parent.height - height - 10 : (parent.height - height) / 2
            spacing: 6
            RecycleBinActionPill {
                objectName: "recycle-restore-" + root.taskId
                label: "恢复"
                icon: "restore"
                tone: Theme.palette.primary
                onTapped: root.restoreTapped(root.taskId)
            }
            RecycleBinActionPill {
                objectName: "recycle-purge-" + root.taskId
                label: "彻底删除"
                icon: "delete_forever"
                tone: Theme.palette.danger
                onTapped: root.purgeTapped(root.taskId)
            }
        }
    }
}
