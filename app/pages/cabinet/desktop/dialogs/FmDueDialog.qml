pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "设置办理期限" of one file: its current due date, three quick choices and the date picker for
// the pending day; "确认" stores it and closes once written (a failure keeps it open).
FmDialogFrame {
    id: root

    required property FmFileActions actions

    function open(fileId) {
        due.start(fileId);
        visible = true;
    }

    objectName: "fm-due-dialog"
    title: "设置办理期限"
    cardWidth: 340

    FmDueDialogState { id: due }

    function pickDay() {
        picker.model.now = due.now;
        picker.show(due.pending, false, 1);
    }

    Connections {
        target: root.actions
        function onDueSet(fileId) {
            if (fileId === due.fileId)
                root.visible = false;
        }
        function onDueCleared(fileId) {
            if (fileId === due.fileId)
                root.visible = false;
        }
    }

    Text { textFormat: Text.PlainText; text: due.fileLine; width: parent.width; elide: Text.ElideMiddle; color: Theme.palette.ink; font: Theme.textFont(12.5, 600) }
    Text { textFormat: Text.PlainText; text: due.currentLine; width: parent.width; wrapMode: Text.Wrap; color: Theme.palette.inkSecondary; font: Theme.textFont(12, 500) }
    Flow {
        width: parent.width
        spacing: 6
        Repeater {
            model: due.quickOptions
            delegate: Rectangle {
                id: quick
                required property var modelData
                required property int index
                objectName: "fm-due-quick-" + index
                width: quickText.implicitWidth + 18
                height: 28
                radius: 14
                color: Theme.palette.controlFill
                border.width: 1
                border.color: Theme.palette.hairline
                Text { id: quickText; anchors.centerIn: parent; textFormat: Text.PlainText; text: quick.modelData.text; color: Theme.palette.ink; font: Theme.textFont(12, 550) }
                TapArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: due.pickQuick(quick.index) }
            }
        }
    }
    Rectangle {
        objectName: "fm-due-pick"
        width: pickRow.implicitWidth + 24
        height: 32
        radius: 10
        color: Theme.withOpacity(Theme.palette.primary, 0.1)
        border.width: 1
        border.color: Theme.withOpacity(Theme.palette.primary, 0.4)
        Row {
            id: pickRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon { name: "event"; size: 16; color: Theme.palette.primary; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "fm-due-pending"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: due.pendingText
                color: Theme.palette.primary
                font: Theme.figureFont(13, 700)
            }
        }
        TapArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: root.pickDay() }
    }
    Row {
        anchors.right: parent.right
        spacing: 6
        FmDialogButton {
            objectName: "fm-due-dialog-clear"
            visible: due.hasDue
            text: "清除期限"
            danger: true
            onClicked: root.actions.clearDueDate(due.fileId)
        }
        FmDialogButton {
            objectName: "fm-due-cancel"
            text: "取消"
            onClicked: root.visible = false
        }
        FmDialogButton {
            objectName: "fm-due-ok"
            text: "确认"
            filled: true
            onClicked: root.actions.setDueDate(due.fileId, due.pending)
        }
    }

    CalendarCardPicker {
        id: picker
        parent: root
        onPicked: (dateTime, timed) => due.pickDay(dateTime)
    }
}
