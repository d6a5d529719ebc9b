import QtQuick
import Ledra

// The new-version dialog: the version, its date, the release notes and how an update is
// installed on this platform; "去官网下载" closes it and opens the download in the browser. Opening it hides
// the new-version highlight for the rest of the run.
SettingsDialogFrame {
    id: root
    objectName: "update-dialog"

    title: dialog.title
    maxWidth: 340
    cancelText: "下次再说"
    okText: "去官网下载"
    cancelKey: "update-dialog-later"
    okKey: "update-dialog-download"
    onSubmitted: {
        const message = dialog.openDownload();
        root.close();
        if (message.length > 0)
            AppToast.show(message, { icon: "system_update" });
    }

    UpdateDialogState { id: dialog }

    Text {
        objectName: "update-dialog-published"
        width: parent.width
        textFormat: Text.PlainText
        text: dialog.publishedLine
        color: Theme.palette.inkTertiary
        font: Theme.textFont(12, 500)
    }
    Column {
        objectName: "update-dialog-notes"
        width: parent.width
        spacing: 6
        visible: dialog.notes.length > 0
        Repeater {
            model: dialog.notes
            delegate: Row {
                id: note
                required property string modelData
                width: parent ? parent.width : 0
                spacing: 8
                Rectangle {
                    y: 7
                    width: 5
                    height: 5
                    radius: 2.5
                    color: Theme.palette.primary
                }
                Text {
                    width: note.width - 13
                    textFormat: Text.PlainText
                    text: note.modelData
                    color: Theme.palette.ink
                    font: Theme.textFont(13, 400)
                    wrapMode: Text.Wrap
                }
            }
        }
    }
    Rectangle {
        width: parent.width
        height: hint.implicitHeight + 20
        radius: 12
        color: Theme.withOpacity(Theme.palette.primary, 0.07)
        border.width: 1
        border.color: Theme.withOpacity(Theme.palette.primary, 0.16)
        Text {
            id: hint
            objectName: "update-dialog-install-hint"
            x: 10
            y: 10
            width: parent.width - 20
            text: dialog.installHint
            color: Theme.palette.inkSecondary
            font: Theme.textFont(12, 400)
            wrapMode: Text.Wrap
            lineHeight: 1.15
        }
    }
}
