import QtQuick
import Ledra

// The name of a stage to add ("新增阶段") or rename ("重命名阶段"): one field, focused and
// filled, whose Enter confirms. named(text) follows a confirmation with the trimmed text;
// a cancel, or an empty name, gives nothing.
AppConfirmDialog {
    id: root

    property string name
    property string hint: "阶段名称"

    signal named(string text)

    objectName: "stage-name-dialog"
    destructive: false
    okKey: "stage-name-ok"
    cancelKey: "stage-name-cancel"

    onAnswered: yes => {
        const text = field.text.trim();
        if (yes && text.length > 0)
            root.named(text);
    }

    Component.onCompleted: {
        field.text = root.name;
        focusField.restart();
    }

    Timer { id: focusField; interval: 0; onTriggered: field.takeFocus() }

    Text {
        text: "阶段名称"
        color: Theme.palette.inkSecondary
        font: Theme.textFont(11.5, 600)
    }
    FormTextField {
        id: field
        objectName: "stage-name-field"
        width: parent.width
        hint: root.hint
        onAccepted: root.answer(true)
    }
}
