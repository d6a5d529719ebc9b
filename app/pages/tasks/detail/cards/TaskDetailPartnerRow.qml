import QtQuick
import Ledra

// One unit of the partners card: a green (received) or orange (pending) left edge; the name and
// contact with the status chip and ×; the notified chip and the headcount stepper; and, once
// received or with feedback, the feedback line.
Item {
    id: root

    required property int index
    required property string name
    required property string contact
    required property bool received
    required property int headcount
    required property string notifiedText
    required property bool showFeedback
    required property string feedbackText
    required property bool feedbackIsPrompt

    signal toggleReceived(int index)
    signal remove(int index)
    signal pickDate(int index)
    signal step(int index, int step)
    signal editFeedback(int index)

    objectName: "partners-unit-" + root.index
    implicitHeight: column.implicitHeight + 16
    height: implicitHeight

    readonly property color tone: root.received ? Theme.palette.success : Theme.palette.warning

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: 6
        radius: 11
        color: Theme.withOpacity(root.tone, 0.06)
        Rectangle {
            width: 3
            height: parent.height - 12
            anchors.verticalCenter: parent.verticalCenter
            x: 0
            radius: 1.5
            color: root.tone
        }
    }

    Column {
        id: column
        x: 12
        y: 6
        width: parent.width - 22
        spacing: 6

        Item {
            width: parent.width
            height: 22

            Text {
                anchors.left: parent.left
                anchors.right: status.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.contact.length > 0 ? root.name + " · " + root.contact : root.name
                color: Theme.palette.ink
                font: Theme.textFont(13, 700)
            }
            Rectangle {
                id: status
                objectName: "partners-status-" + root.index
                anchors.right: close.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                width: statusRow.implicitWidth + 14
                height: 22
                radius: 11
                color: Theme.withOpacity(root.tone, 0.14)
                Row {
                    id: statusRow
                    anchors.centerIn: parent
                    spacing: 3
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: root.received ? "check" : "schedule"; size: 13; color: root.tone }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: root.received ? "已收到" : "待反馈"
                        color: root.tone
                        font: Theme.textFont(11, 700)
                    }
                }
                TapArea { anchors.fill: parent; onClicked: root.toggleReceived(root.index) }
            }
            Text {
                id: close
                objectName: "partners-remove-" + root.index
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "×"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(16, 500)
                TapArea { anchors.fill: parent; anchors.margins: -6; onClicked: root.remove(root.index) }
            }
        }

        Item {
            width: parent.width
            height: 26

            Rectangle {
                objectName: "partners-notified-" + root.index
                anchors.verticalCenter: parent.verticalCenter
                width: notifiedRow.implicitWidth + 14
                height: 24
                radius: 12
                color: Theme.palette.controlFill
                Row {
                    id: notifiedRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "event"; size: 13; color: Theme.palette.inkSecondary }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: root.notifiedText
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(11.5, 600)
                    }
                }
                TapArea { anchors.fill: parent; onClicked: root.pickDate(root.index) }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Rectangle {
                    objectName: "partners-minus-" + root.index
                    width: 24; height: 24; radius: 12
                    color: Theme.palette.controlFill
                    Text { anchors.centerIn: parent; text: "−"; color: Theme.palette.ink; font: Theme.textFont(14, 700) }
                    TapArea { anchors.fill: parent; onClicked: root.step(root.index, -1) }
                }
                Text {
                    objectName: "partners-headcount-" + root.index
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.headcount + " 人"
                    color: Theme.palette.ink
                    font: Theme.textFont(12, 700)
                }
                Rectangle {
                    objectName: "partners-plus-" + root.index
                    width: 24; height: 24; radius: 12
                    color: Theme.palette.controlFill
                    Text { anchors.centerIn: parent; text: "+"; color: Theme.palette.ink; font: Theme.textFont(14, 700) }
                    TapArea { anchors.fill: parent; onClicked: root.step(root.index, 1) }
                }
            }
        }

        Row {
            objectName: "partners-feedback-" + root.index
            visible: root.showFeedback
            width: parent.width
            spacing: 5
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "chat_bubble_outline"; size: 13; color: Theme.palette.inkTertiary }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 20
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.feedbackText
                color: root.feedbackIsPrompt ? Theme.palette.inkTertiary : Theme.palette.inkSecondary
                font: Theme.textFont(12, 500)
            }
            TapHandler { onTapped: root.editFeedback(root.index) }
        }
    }
}
