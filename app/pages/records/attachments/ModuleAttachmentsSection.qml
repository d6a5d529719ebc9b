pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The attachments card of one work-module record: the title with the count, the four ways to
// add ("拍照", "相册", "文件", "识别文字"), the site-photo button of a trip record or "录会议" of
// a meeting record, and the record's files three to a row. A tap on a tile opens the preview
// page, a long press asks to delete. The logic lives in ModuleAttachmentsSectionState.
//   ModuleAttachmentsSection { width: parent.width; moduleItemId: record.id; module: "trip" }
GlassContainer {
    id: root

    property real moduleItemId: 0
    // The record's module by name ("trip", "meeting", ...).
    property string module

    objectName: "module-attachments-card"
    level: GlassLevel.G2
    radius: 15
    padding: 14
    blur: false
    implicitHeight: body.implicitHeight + topPadding + bottomPadding

    function askDelete(attachmentId: real) {
        const window = root.Window.window;
        if (!window)
            return;
        const dialog = deleteDialog.createObject(window.contentItem, {
            text: attachments.deletePrompt(attachmentId)
        }) as AppConfirmDialog;
        if (!dialog)
            return;
        dialog.answered.connect(yes => {
            dialog.destroy();
            if (yes)
                attachments.deleteAttachment(attachmentId);
        });
        dialog.ask();
    }

    ModuleAttachmentsSectionState {
        id: attachments
        moduleItemId: root.moduleItemId
        module: root.module
        toast: AppToast
    }

    Component {
        id: deleteDialog
        AppConfirmDialog {
            objectName: "module-attachment-delete-dialog"
            title: "删除附件"
            okText: "删除"
            okKey: "module-attachment-delete-confirm"
            cancelKey: "module-attachment-delete-cancel"
        }
    }

    Column {
        id: body
        width: root.width - root.leftPadding - root.rightPadding
        spacing: 10

        Flow {
            width: parent.width
            spacing: 8

            Row {
                height: 28
                Text {
                    objectName: "module-attachments-title"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: attachments.title
                    color: Theme.palette.ink
                    font: Theme.textFont(14, 700)
                }
                Text {
                    objectName: "module-attachments-count"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: attachments.countText
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(11, 500)
                }
            }

            // The four ways to add: beside the title when they fit, else together below it.
            Row {
                spacing: 6

                Repeater {
                    model: [
                        { icon: "photo_camera", label: "拍照", source: "camera" },
                        { icon: "photo", label: "相册", source: "gallery" },
                        { icon: "folder", label: "文件", source: "file" },
                        { icon: "document_scanner", label: "识别文字", source: "ocr" }
                    ]

                    Rectangle {
                        id: chip
                        required property var modelData
                        objectName: "module-attachment-add-" + chip.modelData.source
                        width: chipRow.implicitWidth + 20
                        height: 28
                        radius: 14
                        color: Theme.withOpacity(Theme.palette.primary, 0.09)
                        border.width: 1
                        border.color: Theme.withOpacity(Theme.palette.primary, 0.22)

                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 4
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: chip.modelData.icon
                                size: 14
                                color: Theme.palette.primary
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: chip.modelData.label
                                color: Theme.palette.primary
                                font: Theme.textFont(11.5, 700)
                            }
                        }
                        TapArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                if (chip.modelData.source === "ocr")
                                    attachments.recognizeText();
                                else
                                    attachments.pick(chip.modelData.source);
                            }
                        }
                    }
                }
            }
        }

        OutdoorPhotoSection {
            objectName: "trip-detail-photo-btn"
            visible: attachments.trip
            width: parent.width
            onPick: source => attachments.pick(source)
        }

        ModuleAttachmentsMeetingButton {
            visible: attachments.meeting
            width: parent.width
            onTapped: RecordSheets.showRecordSheet(root, { moduleItemId: root.moduleItemId })
        }

        Text {
            objectName: "module-attachments-empty"
            visible: attachments.count === 0
            width: parent.width
            textFormat: Text.PlainText
            text: attachments.emptyHint
            wrapMode: Text.Wrap
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 500)
        }

        GridView {
            id: grid
            objectName: "module-attachments-grid"
            visible: attachments.count > 0
            width: parent.width + 5
            cellWidth: Math.floor(width / 3)
            cellHeight: cellWidth
            // Sized to its rows up to four and a half of them; a record with more files
            // scrolls inside the card, so that only the tiles in view are made.
            readonly property real contentRows: Math.ceil(count / 3) * cellHeight
            height: Math.min(contentRows, cellHeight * 4.5)
            interactive: contentRows > height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            reuseItems: true
            model: attachments.tiles

            delegate: ModuleAttachmentTile {
                required property real attachmentId
                required property string name
                required property bool isImage
                required property string thumbUrl

                objectName: "module-attachment-" + attachmentId
                width: grid.cellWidth - 5
                height: grid.cellHeight - 5
                fileName: name
                imageSource: thumbUrl
                image: isImage
                onTapped: Providers.navigator.push("/attachment-preview", attachmentId)
                onLongPressed: root.askDelete(attachmentId)
            }
        }

        Text {
            visible: attachments.count > 0
            text: "点开预览 · 长按删除"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(10.5, 500)
        }
    }
}
