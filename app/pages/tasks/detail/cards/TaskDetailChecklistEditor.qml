import QtQuick
import Ledra

// The inline editor of one checklist row: Enter saves, Escape leaves without saving, losing
// focus saves.
OneLineInput {
    id: root

    property TaskDetailChecklistState checklist: null
    property string rowId

    objectName: "ck-edit-field-" + root.rowId
    verticalAlignment: TextInput.AlignVCenter
    clip: true
    color: Theme.palette.ink
    selectByMouse: true
    font: Theme.textFont(13, 500)

    Component.onCompleted: {
        if (!root.checklist)
            return;
        root.text = root.checklist.editText;
        root.forceActiveFocus();
        if (root.checklist.editSelectAll)
            root.selectAll();
    }
    onAccepted: {
        if (root.checklist)
            root.checklist.commitEdit(root.text);
    }
    Keys.onEscapePressed: event => {
        event.accepted = true;
        if (root.checklist)
            root.checklist.exitEdit();
    }
    onActiveFocusChanged: {
        if (!activeFocus && root.checklist && root.checklist.editingRowId === root.rowId)
            root.checklist.commitEdit(root.text);
    }

    FieldHint {
        input: root
        anchors.fill: parent
        verticalAlignment: Text.AlignVCenter
        text: "子任务文字"
        font: root.font
    }
}
