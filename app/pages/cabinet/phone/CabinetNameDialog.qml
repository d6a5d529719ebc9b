import QtQuick
import Ledra

// A one-field dialog of the phone cabinet ("新建文件夹", "重命名文件夹", "重命名文件"): the
// field is focused at once and prefilled; Enter counts as the confirming button.
AppConfirmDialog {
    id: root

    property alias name: field.text
    property alias hint: field.hint

    objectName: "fm-name-dialog"
    destructive: false
    okText: "保存"
    okKey: "fm-name-ok"
    cancelKey: "fm-name-cancel"

    onShownChanged: if (shown) field.takeFocus()

    FormTextField {
        id: field
        objectName: "fm-name-field"
        width: Math.min(parent.width, 280)
        onAccepted: root.answer(true)
    }
}
