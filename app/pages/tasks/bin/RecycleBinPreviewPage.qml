pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ledra

// The read-only preview of a task in the recycle bin: its header and the cards of its remark,
// checklist, attachments, notice list and work summary. Nothing here changes the task.
AppPageBackground {
    id: root
    objectName: "recycle-preview-page"
    safeArea: true

    property real taskId: 0
    // Laid over the bin page (no page stack there): closing destroys it.
    property bool overlay: false

    function close() {
        if (root.overlay)
            root.destroy();
        else if (root.StackView.view)
            root.StackView.view.pop();
    }
    // Escape on the page: the bin page pushed it itself, so it goes the same way.
    function requestBack() {
        root.close();
    }

    RecycleBinPreviewState {
        id: preview
        taskId: root.taskId
    }

    MouseArea { anchors.fill: parent; visible: root.overlay }

    Text {
        objectName: "recycle-preview-gone"
        visible: !preview.exists
        anchors.centerIn: parent
        text: "任务不存在或已彻底删除"
        color: Theme.palette.inkSecondary
        font: Theme.textFont(14, 500)
    }

    CompactTopBar {
        id: topBar
        x: 8
        y: 6
        width: parent.width - 16
        title: "任务预览"
        subtitle: "回收站只读预览"
        hasBack: true
        onBack: root.close()
    }

    Flickable {
        id: scroller
        visible: preview.exists
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.height + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(scroller.width - 24, 720)
            x: (scroller.width - width) / 2
            y: 4
            spacing: 10

            GlassContainer {
                width: parent.width
                level: GlassLevel.G2
                radius: 15
                padding: 14
                implicitHeight: head.implicitHeight + 28
                Column {
                    id: head
                    width: parent.width
                    spacing: 8
                    Row {
                        spacing: 6
                        Rectangle {
                            height: 20
                            width: catText.implicitWidth + 14
                            radius: 10
                            color: Theme.withOpacity(Theme.category(preview.category).color, 0.14)
                            Text {
                                id: catText
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: preview.category.trim().length > 0 ? preview.category.trim() : "任务"
                                color: Theme.category(preview.category).color
                                font: Theme.textFont(11, 700)
                            }
                        }
                        Rectangle {
                            visible: preview.department.length > 0
                            height: 20
                            width: depText.implicitWidth + 14
                            radius: 10
                            color: Theme.palette.controlFill
                            Text {
                                id: depText
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: preview.department
                                color: Theme.palette.inkSecondary
                                font: Theme.textFont(11, 600)
                            }
                        }
                    }
                    Text {
                        objectName: "recycle-preview-title"
                        width: parent.width
                        textFormat: Text.PlainText
                        text: preview.title
                        color: Theme.palette.ink
                        font: Theme.textFont(19, 800)
                        wrapMode: Text.Wrap
                    }
                    Row {
                        Text {
                            textFormat: Text.PlainText
                            text: preview.timeHead
                            color: Theme.palette.inkTertiary
                            font: Theme.textFont(11.5, 500)
                        }
                        Text {
                            objectName: "recycle-preview-time-tail"
                            textFormat: Text.PlainText
                            text: preview.timeTail
                            color: preview.timeTone === "danger" ? Theme.palette.danger
                                 : preview.timeTone === "primary" ? Theme.palette.primary : Theme.palette.success
                            font: Theme.textFont(11.5, 600)
                        }
                    }
                }
            }

            RecycleBinPreviewCard {
                width: parent.width
                title: "备注"
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: preview.remarkText
                    wrapMode: Text.Wrap
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(12.5, 400)
                }
            }

            RecycleBinPreviewCard {
                objectName: "recycle-preview-checklist"
                width: parent.width
                title: "子任务"
                span: preview.checklistSpan
                Text {
                    visible: preview.checklist.length === 0
                    text: "（无子任务）"
                    color: Theme.palette.muted
                    font: Theme.textFont(12.5, 400)
                }
                // One task's checklist: a short, fixed list.
                Repeater {
                    model: preview.checklist
                    Row {
                        id: ckRow
                        required property var modelData
                        objectName: ckRow.modelData.key
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16; height: 16; radius: 8
                            color: ckRow.modelData.done ? Theme.palette.success : "transparent"
                            border.width: ckRow.modelData.done ? 0 : 1
                            border.color: Theme.withOpacity(Theme.palette.muted, 0.6)
                            AppIcon {
                                anchors.centerIn: parent
                                visible: ckRow.modelData.done
                                name: "check"
                                size: 12
                                color: "white"
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: ckRow.modelData.ordinal
                            color: Theme.palette.muted
                            font: Theme.textFont(12, 500)
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: column.width - 80
                            textFormat: Text.PlainText
                            text: ckRow.modelData.text
                            wrapMode: Text.Wrap
                            color: ckRow.modelData.done ? Theme.palette.muted : Theme.palette.ink
                            font: {
                                const shown = Theme.textFont(13, 400);
                                shown.strikeout = ckRow.modelData.done;
                                return shown;
                            }
                        }
                    }
                }
            }

            RecycleBinPreviewCard {
                width: parent.width
                title: "附件"
                span: preview.attachmentSpan
                Text {
                    visible: preview.attachments.length === 0
                    text: "（无附件）"
                    color: Theme.palette.muted
                    font: Theme.textFont(12.5, 400)
                }
                Repeater {
                    model: preview.attachments
                    Row {
                        id: fileRow
                        required property var modelData
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: fileRow.modelData.isImage ? "image" : "insert_drive_file"
                            size: 15
                            color: Theme.palette.inkSecondary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: column.width - 60
                            textFormat: Text.PlainText
                            text: fileRow.modelData.name
                            elide: Text.ElideRight
                            color: Theme.palette.ink
                            font: Theme.textFont(12.5, 400)
                        }
                    }
                }
            }

            RecycleBinPreviewCard {
                width: parent.width
                title: "通知清单"
                span: preview.partnerSpan
                Text {
                    visible: preview.partners.length === 0
                    text: "（无通知单位）"
                    color: Theme.palette.muted
                    font: Theme.textFont(12.5, 400)
                }
                Repeater {
                    model: preview.partners
                    Row {
                        id: unitRow
                        required property var modelData
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: unitRow.modelData.received ? "check_circle" : "schedule"
                            size: 15
                            color: unitRow.modelData.received ? Theme.palette.success : Theme.palette.warning
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: column.width - 60
                            textFormat: Text.PlainText
                            text: unitRow.modelData.text
                            elide: Text.ElideRight
                            color: Theme.palette.ink
                            font: Theme.textFont(12.5, 400)
                        }
                    }
                }
            }

            RecycleBinPreviewCard {
                width: parent.width
                title: "工作小结"
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: preview.summaryText
                    wrapMode: Text.Wrap
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(12.5, 400)
                }
            }

            Row {
                objectName: "recycle-preview-readonly"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "lock"
                    size: 13
                    color: Theme.palette.inkTertiary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "回收站只读预览 · 恢复或彻底删除请返回列表操作"
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(11, 500)
                }
            }
        }
    }
}
