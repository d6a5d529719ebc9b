import QtQuick
import Ledra

// Deleting the account: the warning, the typed confirmation word "注销", and "永久注销" in the
// danger colour, live only while the word is typed. Success has signed out and wiped the
// device's data; the dialog closes over the sign-in page.
SettingsDialogFrame {
    id: root
    objectName: "delete-account-dialog"

    title: dialog.title
    titleColor: Theme.palette.danger
    cancelText: "再想想"
    okText: dialog.submitLabel
    busyText: "注销中…"
    busy: dialog.busy
    okEnabled: dialog.canSubmit
    okColor: Theme.palette.danger
    okKey: "delete-account-submit"
    cancelKey: "delete-account-cancel"
    onSubmitted: dialog.submit()

    AccountDialogState {
        id: dialog
        kind: "delete"
        onSucceeded: root.close()
    }

    Text {
        width: parent.width
        text: "注销后云端账号与数据将彻底删除，本地数据（任务、记录、附件文件）也会一并清空，不可恢复。"
        color: Theme.palette.inkSecondary
        font: Theme.textFont(13, 400)
        wrapMode: Text.Wrap
        lineHeight: 1.15
    }
    SettingsTextField {
        objectName: "delete-account-field"
        width: parent.width
        hint: "输入「注销」确认执行"
        onEdited: (text) => dialog.confirmWord = text
        onAccepted: dialog.submit()
        Component.onCompleted: takeFocus()
    }
    Text {
        objectName: "delete-account-error"
        visible: dialog.error.length > 0
        width: parent.width
        textFormat: Text.PlainText
        text: dialog.error
        color: Theme.palette.danger
        font: Theme.textFont(12.5, 500)
        wrapMode: Text.Wrap
    }
}
