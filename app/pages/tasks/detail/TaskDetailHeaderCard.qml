import QtQuick
import Ledra

// The head of the task detail: the title (in the desktop pane a double click edits it in
// place), the category and department badges, the single/multi-stage capsule, the copy
// button, and the time line of registration and deadline or completion.
GlassContainer {
    id: root

    property real taskId: 0
    property bool elevated: false
    property bool editingTitle: false

    objectName: root.elevated ? "elevated-detail-header" : "detail-header"
    level: GlassLevel.G1
    topSheen: true
    radius: root.elevated ? 22 : 15
    leftPadding: root.elevated ? 16 : 13
    rightPadding: root.elevated ? 16 : 13
    topPadding: root.elevated ? 13 : 10
    bottomPadding: root.elevated ? 14 : 10

    // The typed title belongs to the task it was typed for: another task ends the editor.
    onTaskIdChanged: root.editingTitle = false

    function startTitleEdit() {
        if (!root.elevated || root.editingTitle)
            return;
        titleField.text = detail.title;
        root.editingTitle = true;
        focusTitle.restart();
    }

    function commitTitle() {
        if (!root.editingTitle)
            return;
        root.editingTitle = false;
        detail.saveTitle(titleField.text);
    }

    Timer { id: focusTitle; interval: 0; onTriggered: titleField.takeFocus() }

    TaskDetailState {
        id: detail
        taskId: root.taskId
        toast: AppToast
    }

    Column {
        width: parent.width
        spacing: 5

        Item {
            width: parent.width
            height: Math.max(titleText.height, badges.height, titleEditor.visible ? titleEditor.height : 0)

            Text {
                id: titleText
                // The desktop pane names its title after the pane.
                objectName: root.elevated ? "detail-task-title" : "detail-title"
                visible: !root.editingTitle
                width: parent.width - badges.width - 8
                anchors.verticalCenter: parent.verticalCenter
                text: detail.title
                textFormat: Text.PlainText
                color: Theme.palette.ink
                font: Theme.textFont(16, 800)
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight

                TapHandler {
                    enabled: root.elevated
                    onDoubleTapped: root.startTitleEdit()
                }
            }

            Column {
                id: titleEditor
                objectName: "detail-title-editor"
                visible: root.editingTitle
                width: parent.width - badges.width - 8
                spacing: 8

                FormTextField {
                    id: titleField
                    objectName: "detail-title-field"
                    width: parent.width
                    fontSize: 15
                    fontWeight: 800
                    onAccepted: root.commitTitle()
                    Keys.onEscapePressed: root.editingTitle = false
                }
                TaskDetailSaveButton {
                    objectName: "detail-title-save"
                    onTapped: root.commitTitle()
                }
            }

            Row {
                id: badges
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: 1
                spacing: 6

                Rectangle {
                    objectName: "detail-category-badge"
                    anchors.verticalCenter: parent.verticalCenter
                    width: categoryLabel.implicitWidth + 16
                    height: 22
                    radius: 11
                    color: Theme.withOpacity(detail.categoryColor, 0.12)
                    border.width: 1
                    border.color: Theme.withOpacity(detail.categoryColor, 0.35)
                    Text {
                        id: categoryLabel
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: detail.categoryText
                        color: detail.categoryColor
                        font: Theme.textFont(11, 700)
                    }
                }
                Rectangle {
                    objectName: "detail-department-badge"
                    visible: detail.departmentText.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: departmentRow.implicitWidth + 14
                    height: 22
                    radius: 11
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.withOpacity(Theme.palette.primary, 0.55)
                    Row {
                        id: departmentRow
                        anchors.centerIn: parent
                        spacing: 3
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "apartment"
                            size: 12
                            color: Theme.palette.primary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: detail.departmentText
                            color: Theme.palette.primary
                            font: Theme.textFont(10, 700)
                        }
                    }
                }
                TaskDetailStageCapsule {
                    anchors.verticalCenter: parent.verticalCenter
                    taskId: root.taskId
                }
                Rectangle {
                    objectName: "detail-copy-btn"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26
                    height: 26
                    radius: 13
                    color: Theme.withOpacity(Theme.palette.primary, 0.12)
                    AppIcon {
                        anchors.centerIn: parent
                        name: "content_copy"
                        size: 14
                        color: Theme.palette.primary
                    }
                    TapArea {
                        anchors.fill: parent
                        onClicked: detail.copyText()
                    }
                }
            }
        }

        Row {
            objectName: "detail-timeline"
            width: parent.width
            clip: true

            Repeater {
                model: detail.timeLine

                Text {
                    required property var modelData
                    textFormat: Text.PlainText
                    text: modelData.text
                    color: modelData.tone === "success" ? Theme.palette.success
                         : modelData.tone === "danger" ? Theme.palette.danger
                         : modelData.tone === "primary" ? Theme.palette.primary : Theme.palette.inkSecondary
                    font: Theme.textFont(10.5, modelData.bold ? 700 : 500)
                }
            }
        }
    }
}
