pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "备注与附件": the remark block and the task's (or the shown stage's) attachments as tiles. The
// chips in the title row add a photo, a picture or a file; "识别文字" says it is not on this
// platform. A tap on a tile opens the zoom view (a recording plays in the player sheet; another
// file that is not a picture offers the desktop's default program there), a long press asks to
// delete it. The logic lives in TaskDetailEvidenceState and TaskDetailRemarkState.
TaskDetailSectionCard {
    id: root

    property real taskId: 0
    property string stageId
    property string sectionKey

    objectName: root.elevated ? "elevated-detail-evidence" : "detail-evidence-card"
    title: "备注与附件"
    meta: evidence.metaText
    bodyKey: "evidence-collapse-body"

    function openOverlay(component: Component, properties: var): Item {
        const window = root.Window.window;
        if (!window)
            return null;
        const all = properties;
        all.width = window.contentItem.width;
        all.height = window.contentItem.height;
        return component.createObject(window.contentItem, all) as Item;
    }

    function askDelete(attachmentId: real) {
        const dialog = openOverlay(deleteDialog, { text: evidence.deletePrompt(attachmentId) }) as AppConfirmDialog;
        if (!dialog)
            return;
        dialog.answered.connect(yes => {
            dialog.destroy();
            if (yes)
                evidence.deleteAttachment(attachmentId);
        });
        dialog.ask();
    }

    function zoom(attachmentId: real, name: string, pictureUrl: string) {
        const view = openOverlay(zoomDialog, { attachmentId: attachmentId, name: name, source: pictureUrl,
                                               canOpen: evidence.opensWithSystem(attachmentId),
                                               opener: root }) as AttachmentZoomDialog;
        if (view)
            view.openRequested.connect(() => evidence.openWithSystem(attachmentId));
    }

    TaskDetailEvidenceState {
        id: evidence
        taskId: root.taskId
        stageId: root.stageId
        toast: AppToast
        onZoomRequested: (attachmentId, name, pictureUrl) => root.zoom(attachmentId, name, pictureUrl)
        onPlayerRequested: (name, path) => RecordSheets.showRecordingPlayerSheet(root, name, path)
    }

    Component {
        id: deleteDialog
        AppConfirmDialog {
            objectName: "evidence-delete-dialog"
            title: "删除附件"
            okText: "删除"
            okKey: "evidence-delete-confirm"
            cancelKey: "evidence-delete-cancel"
        }
    }
    Component { id: zoomDialog; AttachmentZoomDialog {} }

    // The four ways to add, at the right end of the title row. Where the row is too narrow
    // for their labels (a phone) they show their icons alone.
    readonly property bool compactChips: width < 440

    trailing: Repeater {
        model: [
            { icon: "photo_camera", label: "拍照", source: "camera" },
            { icon: "photo", label: "相册", source: "gallery" },
            { icon: "folder", label: "文件", source: "file" },
            { icon: "document_scanner", label: "识别文字", source: "ocr" }
        ]

        Rectangle {
            id: chip
            required property var modelData
            objectName: "evidence-add-" + chip.modelData.source
            width: root.compactChips ? 28 : chipRow.implicitWidth + 16
            height: 24
            radius: 12
            color: Theme.withOpacity(Theme.palette.primary, 0.09)
            border.width: 1
            border.color: Theme.withOpacity(Theme.palette.primary, 0.22)
            Accessible.role: Accessible.Button
            Accessible.name: chip.modelData.label

            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 3
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: chip.modelData.icon
                    size: 14
                    color: Theme.palette.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.compactChips
                    textFormat: Text.PlainText
                    text: chip.modelData.label
                    color: Theme.palette.primary
                    font: Theme.textFont(11.5, 700)
                }
            }
            TapArea {
                anchors.fill: parent
                onClicked: {
                    if (chip.modelData.source === "ocr")
                        evidence.recognizeText();
                    else
                        evidence.pick(chip.modelData.source);
                }
            }
        }
    }

    Column {
        width: parent.width
        spacing: 10

        // The outdoor task's prominent photo button.
        OutdoorPhotoSection {
            objectName: "evidence-outdoor-photo"
            visible: evidence.outdoor
            width: parent.width
            onPick: source => evidence.pick(source)
        }

        TaskDetailRemarkBlock {
            width: parent.width
            taskId: root.taskId
            stageId: root.stageId
        }

        Text {
            objectName: "evidence-empty-hint"
            visible: evidence.count === 0
            width: parent.width
            textFormat: Text.PlainText
            text: evidence.emptyHint
            wrapMode: Text.Wrap
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 500)
        }

        GridView {
            id: grid
            objectName: "evidence-thumbs"
            visible: evidence.count > 0
            width: parent.width
            readonly property int columns: Math.max(1, Math.floor((width + 5) / 67))
            cellWidth: Math.floor((width + 5) / columns)
            cellHeight: cellWidth
            height: Math.min(Math.ceil(count / columns) * cellHeight, cellHeight * 4.5)
            interactive: Math.ceil(count / columns) * cellHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            reuseItems: true
            model: evidence.tiles

            delegate: AttachmentThumbTile {
                required property real attachmentId
                required property string name
                required property bool isImage
                required property string thumbUrl

                objectName: "evidence-thumb-" + attachmentId
                width: grid.cellWidth - 5
                height: grid.cellHeight - 5
                imageSource: thumbUrl
                image: isImage
                tooltip: name
                onTapped: evidence.open(attachmentId)
                onLongPressed: root.askDelete(attachmentId)
            }
        }

        Text {
            visible: evidence.count > 0
            text: "点开预览 · 长按删除"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(10.5, 500)
        }
    }
}
