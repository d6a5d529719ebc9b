import QtQuick
import Ledra

// "添加相关单位": the unit's name (focused first) and an optional contact. added(name, contact)
// follows "添加".
AppConfirmDialog {
    id: root

    signal added(string name, string contact)

    objectName: "partners-add-dialog"
    title: "添加相关单位"
    okText: "添加"
    destructive: false
    okKey: "partners-add-ok"
    cancelKey: "partners-add-cancel"

    onAnswered: yes => {
        if (yes)
            root.added(nameField.text, contactField.text);
    }

    Component.onCompleted: focusField.restart()
    Timer { id: focusField; interval: 0; onTriggered: nameField.takeFocus() }

    Text {
        text: "单位名称"
        color: Theme.palette.inkSecondary
        font: Theme.textFont(11.5, 600)
    }
    FormTextField {
        id: nameField
        objectName: "partners-add-name"
        width: parent.width
        hint: "如：宣传股"
        onAccepted: contactField.takeFocus()
    }
    Text {
        text: "联系人（选填）"
        color: Theme.palette.inkSecondary
        font: Theme.textFont(11.5, 600)
    }
    FormTextField {
        id: contactField
        objectName: "partners-add-contact"
        width: parent.width
        hint: "如：王科长"
        onAccepted: root.answer(true)
    }
}
