pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "到期办理": the overdue and soon-due files of the whole cabinet, each with "办结" and "打开".
// The entries scroll inside the card once there are more than a handful.
GlassContainer {
    id: root

    property CabinetViewState view

    signal openTapped(real fileId)
    signal doneTapped(real fileId)

    objectName: "fm-due-bar"
    level: GlassLevel.G2
    radius: 16
    padding: 12
    implicitHeight: column.implicitHeight + 24

    Column {
        id: column
        width: parent.width
        spacing: 8

        Item {
            width: parent.width
            height: 22
            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "办结后不再提醒"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(10, 500)
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "timer"
                    size: 16
                    color: root.view && root.view.overdueCount > 0 ? Theme.palette.danger : Theme.palette.warning
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "到期办理"
                    color: Theme.palette.ink
                    font: Theme.textFont(13.5, 800)
                }
                PhoneDueBadgeChip {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.view !== null && root.view.overdueCount > 0
                    text: "已到期 " + (root.view ? root.view.overdueCount : 0)
                    kind: "overdue"
                }
                PhoneDueBadgeChip {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.view !== null && root.view.soonCount > 0
                    text: "即将到期 " + (root.view ? root.view.soonCount : 0)
                    kind: "soon"
                }
            }
        }

        ListView {
            id: entries
            objectName: "fm-due-list"
            width: parent.width
            height: Math.min(contentHeight, 46 * 5.5)
            clip: true
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.view ? root.view.due : null
            delegate: Item {
                id: entry
                required property real fileId
                required property string name
                required property string typeLabel
                required property color typeColor
                required property string meta
                required property bool head
                required property string group
                readonly property color tone: entry.group === "overdue" ? Theme.palette.danger : Theme.palette.warning
                objectName: entry.head ? "" : "fm-due-item-" + entry.fileId
                width: entries.width
                height: entry.head ? 24 : 46

                Row {
                    visible: entry.head
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 6; height: 6; radius: 3; color: entry.tone }
                    Text {
                        textFormat: Text.PlainText
                        text: entry.name
                        color: entry.tone
                        font: Theme.textFont(11.5, 700)
                    }
                }
                CabinetTypeBlock {
                    id: tile
                    visible: !entry.head
                    anchors.verticalCenter: parent.verticalCenter
                    size: 24
                    label: entry.typeLabel
                    tone: entry.typeColor
                }
                Column {
                    visible: !entry.head
                    anchors.left: tile.right
                    anchors.leftMargin: 8
                    anchors.right: buttons.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: entry.name
                        color: Theme.palette.ink
                        font: Theme.textFont(12.5, 600)
                    }
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: entry.meta
                        color: entry.tone
                        font: Theme.textFont(10.5, 600)
                    }
                }
                Row {
                    id: buttons
                    visible: !entry.head
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Rectangle {
                        objectName: entry.head ? "" : "fm-due-done-" + entry.fileId
                        width: 44
                        height: 26
                        radius: 13
                        color: Theme.withOpacity(Theme.palette.success, 0.14)
                        Text { anchors.centerIn: parent; text: "办结"; color: Theme.palette.success; font: Theme.textFont(11.5, 700) }
                        TapArea { anchors.fill: parent; onClicked: root.doneTapped(entry.fileId) }
                    }
                    Rectangle {
                        objectName: entry.head ? "" : "fm-due-open-" + entry.fileId
                        width: 44
                        height: 26
                        radius: 13
                        color: Theme.withOpacity(Theme.palette.primary, 0.12)
                        Text { anchors.centerIn: parent; text: "打开"; color: Theme.palette.primary; font: Theme.textFont(11.5, 700) }
                        TapArea { anchors.fill: parent; onClicked: root.openTapped(entry.fileId) }
                    }
                }
            }
        }
    }
}
