pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The folder name dialog: "新建子文件夹" with its location, or "重命名文件夹" prefilled. An empty
// name says "名称不能为空" and keeps the dialog; sibling folders may share a name.
FmDialogFrame {
    id: root

    required property FileManagerDesktopState fm
    required property FmFileActions actions
    property bool createMode: true
    property string targetId

    function openCreate(parentId) {
        createMode = true;
        targetId = parentId;
        field.text = "";
        visible = true;
        field.forceActiveFocus();
    }

    function openRename(folderId, name) {
        createMode = false;
        targetId = folderId;
        field.text = name;
        visible = true;
        field.forceActiveFocus();
    }

    function submit() {
        const done = createMode ? actions.createFolder(targetId, field.text) : actions.renameFolder(targetId, field.text);
        if (done)
            visible = false;
    }

    objectName: "fm-name-dialog"
    title: createMode ? "新建子文件夹" : "重命名文件夹"
    cardWidth: 340

    Text {
        visible: root.createMode
        textFormat: Text.PlainText
        text: "位置：" + root.fm.folderDisplayName(root.targetId)
        color: Theme.palette.inkSecondary
        font: Theme.textFont(12, 500)
    }
    Rectangle {
        width: parent.width
        height: 36
        radius: 10
        color: Theme.palette.controlFill
        border.width: 1
        border.color: field.activeFocus ? Theme.palette.primary : Theme.palette.hairline
        OneLineInput {
            id: field
            objectName: "fm-name-field"
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            color: Theme.palette.ink
            font: Theme.textFont(13.5, 500)
            selectByMouse: true
            onAccepted: root.submit()
            FieldHint {
                input: field
                anchors.verticalCenter: parent.verticalCenter
                text: "文件夹名称"
                font: Theme.textFont(13.5, 500)
            }
        }
    }
    Row {
        anchors.right: parent.right
        spacing: 10
        FmDialogButton {
            objectName: "fm-name-cancel"
            text: "取消"
            onClicked: root.visible = false
        }
        FmDialogButton {
            objectName: "fm-name-ok"
            text: root.createMode ? "创建" : "确认"
            filled: true
            onClicked: root.submit()
        }
    }
}
