import QtQuick
import Ledra

// One line of the due banner: a group title ("🔴 已到期（2）") or a file with its type badge,
// name, due chip and "办结".
Item {
    id: root

    required property bool isTitle
    required property string group
    required property string title
    required property real fileId
    required property string name
    required property string typeLabel
    required property color typeColor
    required property string dueText
    required property string dueStyle

    signal locate(real fileId)
    signal finish(real fileId)

    objectName: isTitle ? "fm-due-group-" + group : "fm-due-item-" + fileId
    height: 30

    ListView.onPooled: visible = false
    ListView.onReused: visible = true

    Text {
        visible: root.isTitle
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.title
        color: root.group === "overdue" ? Theme.palette.danger : Theme.palette.warning
        font: Theme.textFont(12, 750)
    }

    Item {
        visible: !root.isTitle
        anchors.fill: parent
        FmTypeBadge {
            id: badge
            anchors.verticalCenter: parent.verticalCenter
            label: root.typeLabel
            fill: root.typeColor
            size: 20
        }
        Text {
            objectName: "fm-due-name-" + root.fileId
            anchors.left: badge.right
            anchors.leftMargin: 8
            anchors.right: chip.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.name
            elide: Text.ElideRight
            color: Theme.palette.ink
            font: Theme.textFont(12.5, 600)
            TapArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.locate(root.fileId)
            }
        }
        FmDueChip {
            id: chip
            anchors.right: done.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.dueText
            badgeStyle: root.dueStyle
        }
        FmMiniActionButton {
            id: done
            objectName: "fm-due-done-" + root.fileId
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            label: "办结"
            icon: "check"
            tone: Theme.palette.success
            onTriggered: root.finish(root.fileId)
        }
    }
}
