import QtQuick
import Ledra

// Binding or changing the phone number: the number bound now (masked), a field of at most 11
// characters, the error, a note, and "绑定" or "更换". Success closes it with a toast.
SettingsDialogFrame {
    id: root
    objectName: "settings-phone-dialog"

    title: dialog.title
    okText: dialog.submitLabel
    busy: dialog.busy
    okKey: "phone-dialog-submit"
    cancelKey: "phone-dialog-cancel"
    onSubmitted: dialog.submit()

    AccountDialogState {
        id: dialog
        kind: "phone"
        onSucceeded: function(message) {
            AppToast.show(message, { icon: "check_circle" });
            root.close();
        }
    }

    Text {
        objectName: "phone-dialog-current"
        visible: dialog.phoneBound
        width: parent.width
        textFormat: Text.PlainText
        text: dialog.currentPhoneLine
        color: Theme.palette.inkSecondary
        font: Theme.textFont(13, 500)
    }
    SettingsTextField {
        objectName: "phone-dialog-field"
        width: parent.width
        hint: "1 开头的 11 位手机号"
        maximumLength: 11
        inputHints: Qt.ImhDialableCharactersOnly
        onEdited: (text) => dialog.phone = text
        onAccepted: dialog.submit()
        Component.onCompleted: takeFocus()
    }
    Text {
        objectName: "phone-dialog-error"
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
        text: "内测版暂未验证短信，绑定后可用于登录"
        color: Theme.palette.inkTertiary
        font: Theme.textFont(11, 400)
        wrapMode: Text.Wrap
    }
}
