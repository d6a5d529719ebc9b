import QtQuick
import Ledra

// Every way of leaving a form goes through guardedClose(): a clean form closes at once, a
// dirty one only after the user chose "放弃并退出". The caller asks its form afresh each time.
Item {
    id: root

    objectName: "unsaved-form-guard"

    // Emitted when the form may close.
    signal closeApproved()

    function guardedClose(dirty: bool) {
        if (dirty)
            dialog.ask();
        else
            root.closeApproved();
    }

    anchors.fill: parent

    AppConfirmDialog {
        id: dialog
        objectName: "unsaved-form-dialog"
        title: "内容尚未保存"
        text: "确定放弃？当前已填写的内容将丢失"
        cancelText: "继续编辑"
        okText: "放弃并退出"
        cancelKey: "unsaved-form-stay"
        okKey: "unsaved-form-discard"
        onAnswered: function(yes) { if (yes) root.closeApproved(); }
    }
}
