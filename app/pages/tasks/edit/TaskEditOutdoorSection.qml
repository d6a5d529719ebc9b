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

    OutdoorPhotoSection {
        objectName: "task-edit-outdoor-add"
        width: parent.width
        galleryAllowed: true
        busy: root.form !== null && root.form.pickingOutdoorPhoto
        onPick: source => root.form.pickStagedOutdoorPhoto(source)
    }

    OutdoorStagedPhotoStrip {
        visible: root.form !== null && root.form.stagedPhotoPaths.length > 0
        width: parent.width
        rows: root.form ? root.form.stagedPhotoRows : null
        onRemove: index => root.form.removeStagedOutdoorPhoto(index)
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
