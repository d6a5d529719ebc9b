pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "编辑标签" of one attachment: the cabinet tags as chips (a tap selects or deselects), a field
// that adds a new tag on Enter, and "保存". The logic lives in AttachmentTagsState.
AppConfirmDialog {
    id: root

    property real attachmentId: 0

    objectName: "attachment-tags-dialog"
    title: "编辑标签"
    okText: "保存"
    destructive: false
    okKey: "attachment-tags-save"
    cancelKey: "attachment-tags-cancel"

    onAnswered: yes => {
        if (yes)
            tags.save();
    }

    AttachmentTagsState {
        id: tags
        attachmentId: root.attachmentId
        toast: AppToast
    }

    Flow {
        width: Math.min(parent.width, 280)
        spacing: 6

        Repeater {
            model: tags.chips

            Rectangle {
                id: chip
                required property string modelData
                readonly property bool on: tags.selected.length >= 0 && tags.isSelected(chip.modelData)
                objectName: "attachment-tag-" + chip.modelData
                width: chipText.implicitWidth + 20
                height: 28
                radius: 14
                color: chip.on ? Qt.rgba(0.039, 0.518, 1, 0.14) : "transparent"
                border.width: 1
                border.color: chip.on ? Qt.rgba(0.039, 0.518, 1, 0.45) : Qt.rgba(0.5, 0.5, 0.5, 0.4)
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: chip.modelData
                    color: chip.on ? "#0A84FF" : "grey"
                    font: Theme.textFont(12, 600)
                }
                TapArea { anchors.fill: parent; onClicked: tags.toggle(chip.modelData) }
            }
        }
    }
    Text {
        text: "新建标签"
        color: Theme.palette.inkSecondary
        font: Theme.textFont(11.5, 600)
    }
    FormTextField {
        id: field
        objectName: "attachment-tag-new"
        width: parent.width
        hint: "回车添加"
        onAccepted: {
            tags.addNew(field.text);
            field.clear();
        }
    }
}
