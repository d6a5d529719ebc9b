import QtQuick
import Ledra

// "新建标签": a confirmation with a text field focused at once; `name` holds what was typed.
AppConfirmDialog {
    id: root

    readonly property string name: field.text

    objectName: "cabinet-add-tag-dialog"
    title: "新建标签"
    okText: "创建"
    destructive: false
    okKey: "cabinet-add-tag-ok"
    cancelKey: "cabinet-add-tag-cancel"

    onShownChanged: if (shown) field.takeFocus()

    FormTextField {
        id: field
        objectName: "cabinet-tag-name-field"
        width: Math.min(parent.width, 280)
        hint: "如：人事 / 财务 / 上级文件"
        onAccepted: root.answer(true)
    }
}
