import QtQuick
import Ledra

// Changing the password: the current and the new password (hidden), the error under them,
// a note, and "确认修改". Success closes the dialog with a toast; a failure keeps it open.
SettingsDialogFrame {
    id: root
    objectName: "settings-password-dialog"

    title: dialog.title
    okText: dialog.submitLabel
    busy: dialog.busy
    okKey: "password-dialog-submit"
    cancelKey: "password-dialog-cancel"
    onSubmitted: dialog.submit()

    AccountDialogState {
        id: dialog
        kind: "password"
        onSucceeded: function(message) {
            AppToast.show(message, { icon: "check_circle" });
            root.close();
        }
    }

    SettingsTextField {
        id: current
        objectName: "password-dialog-current"
        width: parent.width
        hint: "输入当前密码"
        secret: true
        onEdited: (text) => dialog.currentPassword = text
        onAccepted: fresh.takeFocus()
        Component.onCompleted: takeFocus()
    }
    SettingsTextField {
        id: fresh
        objectName: "password-dialog-new"
        width: parent.width
        hint: "设置新密码（至少 6 位）"
        secret: true
        onEdited: (text) => dialog.newPassword = text
        onAccepted: dialog.submit()
    }
    Text {
        objectName: "password-dialog-error"
        visible: dialog.error.length > 0
        width: parent.width
        textFormat: Text.PlainText
        text: dialog.error
        color: Theme.palette.danger
        font: Theme.textFont(12.5, 500)
        wrapMode: Text.Wrap
    }
    Text {
        width: parent.width
        text: "内测提示：忘记旧密码可联系管理员重置"
        color: Theme.palette.inkTertiary
        font: Theme.textFont(11, 400)
        wrapMode: Text.Wrap
    }
}
