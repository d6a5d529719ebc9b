import QtQuick
import Ledra

// One stage of a multi-stage task in the card strip: its name and status (from the progress
// of the task's stages), its counts and progress, and the stage's own section list, scrolling
// inside the card. The focused card is outlined.
Item {
    id: root

    property real taskId: 0
    property bool elevated: false
    property string stageId
    property string name
    property bool focused: false
    property int percent: 0
    property string pillText
    property string pillTone
    property string countsLine
    // At most 380; narrower when the strip is, so that a card always shows whole.
    property real cardWidth: 380

    objectName: "stage-card-" + root.stageId

    readonly property color pillColor: root.pillTone === "success" ? Theme.palette.success
                                     : root.pillTone === "warning" ? Theme.palette.warning
                                     : root.pillTone === "primary" ? Theme.palette.primary : Theme.palette.inkTertiary

    Rectangle {
        id: frame
        width: root.cardWidth
        height: parent.height
        radius: 14
        color: root.focused ? Theme.palette.glass2Fill : Theme.withOpacity(Theme.palette.glass2Fill, 0.55)
        border.width: 1
        border.color: root.focused ? Theme.withOpacity(Theme.palette.primary, 0.45) : Theme.palette.hairline

        Column {
            id: head
            x: 14
            y: 12
            width: parent.width - 28
            spacing: 6

            Item {
                width: parent.width
                height: 22
                Text {
                    anchors.left: parent.left
                    anchors.right: pill.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.name
                    elide: Text.ElideRight
                    color: root.focused ? Theme.palette.primary : Theme.palette.ink
                    font: Theme.textFont(13.5, 800)
                }
                Rectangle {
                    id: pill
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: pillLabel.implicitWidth + 14
                    height: 20
                    radius: 10
                    color: root.pillTone === "muted" ? Theme.palette.glass1Fill
                                                     : Theme.withOpacity(root.pillColor, root.pillTone === "warning" ? 0.10 : 0.12)
                    Text {
                        id: pillLabel
                        objectName: "stage-pill-" + root.stageId
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: root.pillText
                        color: root.pillColor
                        font: Theme.textFont(10, 700)
                    }
                }
            }
            Text {
                objectName: "stage-counts-" + root.stageId
                width: parent.width
                textFormat: Text.PlainText
                text: root.countsLine
                color: Theme.palette.inkTertiary
                font: Theme.textFont(10, 500)
            }
            Rectangle {
                width: parent.width
                height: 4
                radius: 3
                color: Theme.palette.hairline
                Rectangle {
                    width: parent.width * root.percent / 100
                    height: parent.height
                    radius: 3
                    color: Theme.palette.primary
                }
            }
        }

        Flickable {
            id: flick
            objectName: "stage-sections-" + root.stageId
            anchors.top: head.bottom
            anchors.topMargin: 8
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            clip: true
            contentWidth: width
            contentHeight: sections.implicitHeight + 14
            boundsBehavior: Flickable.StopAtBounds

            TaskDetailSectionList {
                id: sections
                width: flick.width
                taskId: root.taskId
                elevated: root.elevated
                stageId: root.stageId
            }
        }
    }
}
