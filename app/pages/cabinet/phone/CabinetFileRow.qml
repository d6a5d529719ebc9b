import QtQuick
import Ledra

// One file of the phone cabinet: the type tile (with a small star for a starred file), the
// name (red when red-flagged), the line "收录 … · 最后打开 …", the due badge and, for a
// recording, "仅本地". A tap opens the file, a long press its actions.
Item {
    id: root

    property real fileId: 0
    property string name
    property bool red: false
    property bool starred: false
    property string typeLabel
    property color typeColor: Theme.palette.inkTertiary
    property string meta
    property string badgeText
    property string badgeKind
    property bool localOnly: false

    signal tapped()
    signal longPressed()

    objectName: "fm-file-row-" + root.fileId
    implicitHeight: 56
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: 6
        radius: 12
        color: Theme.palette.glass2Fill
        border.width: 1
        border.color: Theme.palette.hairline

        CabinetTypeBlock {
            id: tile
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            size: 26
            label: root.typeLabel
            tone: root.typeColor
            AppIcon {
                visible: root.starred
                x: parent.width - 7
                y: -5
                name: "star"
                size: 11
                color: "#FFF5B301"
            }
        }
        Column {
            anchors.left: tile.right
            anchors.leftMargin: 10
            anchors.right: trailing.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                width: parent.width
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.name
                color: root.red ? Theme.palette.danger : Theme.palette.ink
                font: Theme.textFont(13, 600)
            }
            Text {
                width: parent.width
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.meta
                color: Theme.palette.inkTertiary
                font: Theme.textFont(10.5, 500)
            }
        }
        Row {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            PhoneDueBadgeChip {
                objectName: "fm-file-due-" + root.fileId
                visible: root.badgeText.length > 0
                text: root.badgeText
                kind: root.badgeKind
            }
            Rectangle {
                objectName: root.localOnly ? "fm-file-localonly-" + root.fileId : ""
                visible: root.localOnly
                width: localRow.implicitWidth + 10
                height: 18
                radius: 9
                color: Theme.withOpacity(Theme.palette.success, 0.12)
                Row {
                    id: localRow
                    anchors.centerIn: parent
                    spacing: 2
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "mic"; size: 10; color: Theme.palette.success }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "仅本地"
                        color: Theme.palette.success
                        font: Theme.textFont(10, 700)
                    }
                }
            }
        }
        TapArea {
            anchors.fill: parent
            onClicked: root.tapped()
            onPressAndHold: root.longPressed()
        }
    }
}
