import QtQuick
import Ledra

// "<单位> · 反馈": the unit's feedback in up to three lines. saved(text) follows "保存".
AppConfirmDialog {
    id: root

    property string unitName
    property string feedback

    signal saved(string text)

    objectName: "partners-feedback-dialog"
    title: root.unitName + " · 反馈"
    okText: "保存"
    destructive: false
    okKey: "partners-feedback-ok"
    cancelKey: "partners-feedback-cancel"

    onAnswered: yes => {
        if (yes)
            root.saved(field.text);
    }

    Component.onCompleted: {
        field.text = root.feedback;
        focusField.restart();
    }
    Timer { id: focusField; interval: 0; onTriggered: field.takeFocus() }

    FormTextField {
        id: field
        objectName: "partners-feedback-field"
        width: parent.width
        multiline: true
        minLines: 3
        hint: "记录对方反馈的内容…"
    }
}
