import QtQuick
import QtQuick.Controls
import Ledra

// The share picker of one task: the plain-text report (preview, copy, share with or without
// its pictures) or the event card, which closes the picker and opens the card sheet over the
// item that opened the picker.
ShareDialogFrame {
    id: root
    objectName: "task-share-picker-layer"

    property real taskId: 0

    cardWidth: 420

    TaskSharePickerState {
        id: picker
        taskId: root.taskId
        services: TaskShareScreens.services
        onToastRequested: (message, icon) => {
            if (!root.isClosed)
                AppToast.show(message, { icon: icon });
        }
    }

    // The body is made by the frame's loader in this file's context, where the sheet's ids
    // resolve; Qt 6.4's linter cannot follow ids into a component held by a property.
    // qmllint disable unqualified
    body: Column {
        objectName: "task-share-picker"
        spacing: 12

        ShareTitleRow {
            width: parent.width
            title: picker.title
            showBack: picker.textMode
            onBackTapped: picker.textMode = false
            onCloseTapped: root.close()
        }

        Column {
            visible: !picker.textMode
            width: parent.width
            ShareOptionRow {
                objectName: "task-share-opt-text"
                width: parent.width
                icon: "description"
                title: "纯文本报告"
                badge: "推荐"
                subtitle: "完整结构化文本 · 适合发给 AI Agent"
                onTapped: picker.textMode = true
            }
            Rectangle { width: parent.width; height: 1; color: Theme.palette.hairline }
            ShareOptionRow {
                objectName: "task-share-opt-card"
                width: parent.width
                icon: "image"
                title: "事件卡图片"
                subtitle: "1080×1440 白卡 PNG · 适合发群/存档"
                onTapped: {
                    const opener = root.opener;
                    const id = root.taskId;
                    root.close();
                    if (opener)
                        TaskShareScreens.showEventShare(opener, id);
                }
            }
        }

        Column {
            visible: picker.textMode
            width: parent.width
            spacing: 12

            Rectangle {
                width: parent.width
                height: Math.min(previewText.implicitHeight + 20, root.height * 0.38)
                radius: 12
                color: Theme.palette.faintFill
                border.width: 1
                border.color: Theme.palette.hairline
                Flickable {
                    id: previewScroller
                    anchors.fill: parent
                    anchors.margins: 10
                    contentHeight: previewText.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    Text {
                        id: previewText
                        objectName: "task-share-text-preview"
                        width: previewScroller.width
                        text: picker.reportText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.palette.ink
                        font.family: "monospace"
                        font.pixelSize: 12
                        lineHeight: 1.25
                    }
                }
            }

            Item {
                visible: picker.imageCount > 0
                width: parent.width
                height: 32
                AppIcon {
                    id: photoIcon
                    anchors.verticalCenter: parent.verticalCenter
                    name: "photo_library"
                    size: 18
                    color: Theme.palette.inkSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: photoIcon.right
                    anchors.leftMargin: 8
                    textFormat: Text.PlainText
                    text: "含附件图片（" + picker.imageCount + " 张）"
                    color: Theme.palette.ink
                    font: Theme.textFont(13, 500)
                }
                Switch {
                    objectName: "task-share-att-switch"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    checked: picker.includeImages
                    onToggled: picker.includeImages = checked
                }
            }

            Row {
                width: parent.width
                spacing: 10
                ShareCapsuleButton {
                    objectName: "task-share-text-copy"
                    width: (parent.width - 10) / 3
                    label: "复制文本"
                    busy: picker.busy
                    onTapped: picker.copyText()
                }
                ShareCapsuleButton {
                    objectName: "task-share-text-share"
                    width: (parent.width - 10) * 2 / 3
                    filled: true
                    label: picker.shareLabel
                    busy: picker.busy
                    onTapped: picker.shareText()
                }
            }
        }
    }
    // qmllint enable unqualified
}
