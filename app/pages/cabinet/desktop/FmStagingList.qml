pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The files shared into the program that wait for a place ("待分配"), over the file list in
// every folder: each with its size and "入库", which files it into the folder that is open.
// Absent while nothing waits; a long list scrolls inside.
Rectangle {
    id: root

    required property FileManagerDesktopState fm
    required property FmFileActions actions

    objectName: "fm-staging-section"
    visible: fm.stagingCount > 0
    height: visible ? headRow.height + 14 + rows.height + 8 : 0
    radius: 12
    color: Theme.withOpacity(Theme.palette.primary, 0.06)
    border.width: 1
    border.color: Theme.withOpacity(Theme.palette.primary, 0.28)

    Item {
        id: headRow
        x: 12
        y: 8
        width: parent.width - 24
        height: 22
        Text {
            objectName: "fm-staging-title"
            anchors.left: parent.left
            anchors.right: where.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: root.fm.stagingTitle
            color: Theme.palette.ink
            font: Theme.textFont(13, 750)
        }
        Text {
            id: where
            objectName: "fm-staging-target"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width / 2)
            elide: Text.ElideMiddle
            textFormat: Text.PlainText
            text: "入库到「" + root.fm.selectedFolderName + "」"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11, 500)
        }
    }

    ListView {
        id: rows
        x: 12
        anchors.top: headRow.bottom
        anchors.topMargin: 6
        width: parent.width - 24
        height: Math.min(contentHeight, 3.5 * 40)
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.fm.staging
        delegate: Item {
            id: staged
            required property string itemId
            required property string name
            required property string sizeText
            objectName: "fm-stage-row-" + itemId
            width: rows.width
            height: 40

            ListView.onPooled: visible = false
            ListView.onReused: visible = true

            AppIcon {
                id: inbox
                anchors.verticalCenter: parent.verticalCenter
                name: "inbox"
                size: 18
                color: Theme.palette.primary
            }
            Column {
                anchors.left: inbox.right
                anchors.leftMargin: 8
                anchors.right: takeIn.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "fm-stage-name-" + staged.itemId
                    width: parent.width
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: staged.name
                    color: Theme.palette.ink
                    font: Theme.textFont(12.5, 600)
                }
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: staged.sizeText + " · 待分配"
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(10.5, 500)
                }
            }
            Rectangle {
                id: takeIn
                objectName: "fm-stage-takein-" + staged.itemId
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 52
                height: 26
                radius: 13
                color: takeInArea.containsMouse ? Qt.darker(Theme.palette.primary, 1.08) : Theme.palette.primary
                Text { anchors.centerIn: parent; text: "入库"; color: "white"; font: Theme.textFont(12, 700) }
                TapArea {
                    id: takeInArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.actions.takeInStaged(staged.itemId, root.fm.selectedFolderId)
                }
            }
        }
    }
}
