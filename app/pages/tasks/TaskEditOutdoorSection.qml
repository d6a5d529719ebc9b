pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The site photos of an outdoor task, held until the task is saved.
Column {
    id: root

    property TaskEditSheetState form

    visible: form !== null && form.showOutdoor
    spacing: 8

    SheetCaption { text: "现场照片（保存任务时一并入库）" }

    ChoiceChip {
        objectName: "task-edit-outdoor-add"
        label: "添加现场照片"
        trailingIcon: "add_a_photo"
        dimmed: root.form !== null && root.form.pickingOutdoorPhoto
        onTapped: root.form.pickStagedOutdoorPhoto("gallery")
    }

    Flow {
        visible: root.form !== null && root.form.stagedPhotoPaths.length > 0
        width: parent.width
        spacing: 8
        Repeater {
            model: root.form ? root.form.stagedPhotoPaths : []
            Rectangle {
                id: photo
                required property string modelData
                required property int index
                objectName: "task-edit-outdoor-photo-" + index
                width: 64; height: 64; radius: 10
                color: Theme.palette.controlFill
                clip: true
                Image {
                    anchors.fill: parent
                    source: "file://" + photo.modelData
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                AppIcon {
                    anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 2
                    name: "cancel"; size: 16; color: "white"
                    MouseArea { anchors.fill: parent; onClicked: root.form.removeStagedOutdoorPhoto(photo.index) }
                }
            }
        }
    }

    Text {
        visible: root.form !== null && root.form.stagedPhotoPaths.length > 0
        width: parent.width
        text: "保存后进详情页「备注与附件」管理 · 未保存退出将丢弃"
        color: Theme.palette.inkTertiary
        font: Theme.textFont(11, 500)
        wrapMode: Text.Wrap
    }
}
