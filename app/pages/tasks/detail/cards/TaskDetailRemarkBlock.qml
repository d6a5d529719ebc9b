import QtQuick
import Ledra

// The remark of the task or of the shown stage: plain text, which opens the editor on a double
// tap, or "添加备注" while there is none, which opens it on a single tap. The editor saves
// 900 ms after the last keystroke and when it loses focus; its "保存" may also clear the remark.
Item {
    id: root

    property real taskId: 0
    property string stageId

    implicitHeight: remark.editing ? editor.implicitHeight : (remark.remark.length > 0 ? text.implicitHeight : 26)
    height: implicitHeight

    // The session number changes with every update of the state: the field takes the focus
    // only while it is shown for editing (a hidden one holding it would keep its cursor
    // blinking and take the shell's keys).
    Timer { id: focusField; interval: 0; onTriggered: if (remark.editing) field.takeFocus() }

    TaskDetailRemarkState {
        id: remark
        taskId: root.taskId
        stageId: root.stageId
        toast: AppToast
        onEditorSessionChanged: {
            field.text = remark.draft;
            focusField.restart();
        }
    }

    Column {
        id: editor
        objectName: "detail-remark-inline"
        visible: remark.editing
        width: parent.width
        spacing: 8

        FormTextField {
            id: field
            objectName: "detail-remark-field"
            width: parent.width
            multiline: true
            minLines: 2
            fontSize: 13
            hint: "任务背景、口径与注意事项…"
            onEdited: value => {
                if (remark.editing)
                    remark.textEdited(value);
            }
            onEditingChanged: {
                if (!editing && remark.editing)
                    remark.focusLost();
            }
        }
        TaskDetailSaveButton {
            objectName: "detail-remark-save"
            onTapped: remark.save()
        }
    }

    Text {
        id: text
        objectName: "remark-text"
        visible: !remark.editing && remark.remark.length > 0
        width: parent.width
        text: remark.remark
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.5
        color: Theme.palette.inkSecondary
        font: Theme.textFont(13, 400)

        TapHandler {
            onDoubleTapped: remark.enterEdit()
        }
    }

    Row {
        objectName: "remark-empty-entry"
        visible: remark.ready && !remark.editing && remark.remark.length === 0
        spacing: 6
        height: 26

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "edit_note"
            size: 15
            color: Theme.palette.primary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "添加备注"
            color: Theme.palette.primary
            font: Theme.textFont(12, 600)
        }
        TapHandler {
            onTapped: remark.enterEdit()
        }
    }
}
