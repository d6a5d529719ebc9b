import QtQuick
import Ledra

// The check-in dialog of the duty cards: confirm or undo a day's check-in of a member, as the
// cards' state prepared it; the confirmation writes and then shows its toast.
Item {
    id: root

    property DutyCardsState cards: DutyCardsState {}

    function open() { visible = true; }
    function close() { visible = false; }
    // A window layer while shown: it holds the focus and Escape closes it.
    onVisibleChanged: if (visible) WindowLayers.open(root)

    anchors.fill: parent
    visible: false
    z: 1000

    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.4)
        MouseArea { anchors.fill: parent; onClicked: root.close() }
    }

    GlassContainer {
        objectName: "duty-checkin-dialog"
        level: GlassLevel.G3
        radius: 18
        width: Math.min(root.width - 48, 360)
        height: column.implicitHeight + 36
        anchors.centerIn: parent
        MouseArea { anchors.fill: parent }

        Column {
            id: column
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 10
            Text {
                objectName: "duty-checkin-title"
                textFormat: Text.PlainText
                text: root.cards.dialogTitle
                color: Theme.palette.ink
                font: Theme.textFont(16, 800)
            }
            Text {
                objectName: "duty-checkin-text"
                width: parent.width
                textFormat: Text.PlainText
                text: root.cards.dialogText
                wrapMode: Text.Wrap
                color: Theme.palette.ink
                font: Theme.textFont(13, 500)
            }
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: root.cards.dialogCountLine
                wrapMode: Text.Wrap
                color: Theme.palette.inkSecondary
                font: Theme.textFont(11, 500)
            }
            Row {
                anchors.right: parent.right
                spacing: 10
                Rectangle {
                    objectName: "duty-checkin-cancel"
                    width: 72
                    height: 34
                    radius: 10
                    color: Theme.palette.controlFill
                    Text {
                        anchors.centerIn: parent
                        text: "取消"
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(13, 600)
                    }
                    TapArea { anchors.fill: parent; onClicked: root.visible = false }
                }
                DutySaveButton {
                    objectName: root.cards.dialogDone ? "duty-checkin-confirm-undo" : "duty-checkin-confirm-do"
                    width: 84
                    height: 34
                    text: root.cards.dialogDone ? "撤销" : "我值了"
                    color: "#C9A227"
                    onTapped: {
                        if (root.cards.confirmCheckin())
                            root.visible = false;
                    }
                }
            }
        }
    }
}
