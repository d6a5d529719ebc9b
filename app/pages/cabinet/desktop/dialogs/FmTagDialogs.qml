pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The tag chips' two dialogs: "新建标签" and "删除标签".
Item {
    id: root

    required property FmFileActions actions
    property string removing

    function openAdd() {
        tagField.text = "";
        addDialog.ask();
        tagField.forceActiveFocus();
    }

    function openRemove(tag) {
        removing = tag;
        removeDialog.text = "删除「" + tag + "」？文件本身不受影响。";
        removeDialog.ask();
    }

    anchors.fill: parent
    visible: addDialog.visible || removeDialog.visible
    z: 1000

    AppConfirmDialog {
        id: addDialog
        objectName: "fm-tag-add-dialog"
        title: "新建标签"
        okText: "创建"
        destructive: false
        okKey: "fm-tag-add-ok"
        cancelKey: "fm-tag-add-cancel"
        onAnswered: yes => {
            if (yes)
                root.actions.addTag(tagField.text);
        }
        Rectangle {
            width: parent ? parent.width : 280
            height: 36
            radius: 10
            color: Theme.palette.controlFill
            border.width: 1
            border.color: tagField.activeFocus ? Theme.palette.primary : Theme.palette.hairline
            OneLineInput {
                id: tagField
                objectName: "fm-tag-add-field"
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                color: Theme.palette.ink
                font: Theme.textFont(13.5, 500)
                onAccepted: addDialog.answer(true)
                FieldHint {
                    input: tagField
                    anchors.verticalCenter: parent.verticalCenter
                    text: "如：人事 / 财务 / 上级文件"
                    font: Theme.textFont(13.5, 500)
                }
            }
        }
    }

    AppConfirmDialog {
        id: removeDialog
        objectName: "fm-tag-remove-dialog"
        title: "删除标签"
        okText: "删除"
        okKey: "fm-tag-remove-ok"
        cancelKey: "fm-tag-remove-cancel"
        onAnswered: yes => {
            if (yes)
                root.actions.removeTag(root.removing);
        }
    }
}
