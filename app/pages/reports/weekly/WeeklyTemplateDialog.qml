import QtQuick
import Ledra

// The weekly template as editable JSON. open() starts from the current template; every way
// of closing other than a save or a restore goes through the unsaved-form guard.
Item {
    id: root

    property ReportServices services

    function open() {
        form.reload();
        modal.visible = true;
    }
    function close() { modal.visible = false; }

    anchors.fill: parent
    z: 1000

    ReportModal {
        id: modal
        objectName: "weekly-template-dialog"
        maxWidth: 560
        onScrimTapped: guard.guardedClose(form.dirty)

        WeeklyTemplateDialogState {
            id: form
            services: root.services
            onToast: function(message) { AppToast.show(message); }
        }

        Item {
            width: parent.width
            height: 28
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "周报模板（JSON）"
                color: Theme.palette.ink
                font: Theme.textFont(16, 800)
            }
            AppIcon {
                objectName: "weekly-template-close"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "close"
                size: 18
                color: Theme.palette.inkSecondary
                TapArea { anchors.fill: parent; anchors.margins: -6; onClicked: guard.guardedClose(form.dirty) }
            }
        }
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: "结构 {\"name\":..,\"sections\":[{\"heading\",\"source\",\"prompt\"}]}，source 支持 summary / tasks_verbose / dept（按科室分桶）/ module:meeting / module:document / module:trip / module:seal / module:supply / manual"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11, 500)
            wrapMode: Text.Wrap
        }
        Rectangle {
            width: parent.width
            height: 280
            radius: 10
            color: Theme.palette.controlFill
            border.width: 1
            border.color: editor.activeFocus ? Theme.palette.primary : Theme.palette.hairline
            Flickable {
                id: editorScroll
                anchors.fill: parent
                anchors.margins: 10
                contentWidth: width
                contentHeight: editor.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // Scrolls just enough to show the caret while typing or moving it.
                function reveal(caret: rect) {
                    if (caret.y < contentY)
                        contentY = caret.y;
                    else if (caret.y + caret.height > contentY + height)
                        contentY = Math.min(caret.y + caret.height - height, Math.max(0, contentHeight - height));
                }
                TextEdit {
                    id: editor
                    objectName: "weekly-template-editor"
                    width: editorScroll.width
                    height: Math.max(contentHeight, editorScroll.height)
                    text: form.text
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    color: Theme.palette.ink
                    // Monospaced for Latin and Chinese alike (fonts-noto-cjk).
                    font.family: "Noto Sans Mono CJK SC"
                    font.pixelSize: 12
                    onTextChanged: form.text = text
                    onCursorRectangleChanged: editorScroll.reveal(cursorRectangle)
                    Connections {
                        target: form
                        function onTextChanged() { if (editor.text !== form.text) editor.text = form.text; }
                    }
                }
            }
        }
        Flow {
            width: parent.width
            spacing: 8
            WeeklyPillButton {
                objectName: "weekly-template-save"
                label: "保存生效"
                primary: true
                onTapped: if (form.save()) root.close()
            }
            WeeklyPillButton {
                objectName: "weekly-template-copy"
                label: "复制 JSON"
                onTapped: form.copyJson()
            }
            WeeklyPillButton {
                objectName: "weekly-template-paste"
                label: "粘贴导入"
                onTapped: form.pasteImport()
            }
            WeeklyPillButton {
                objectName: "weekly-template-restore"
                label: "恢复默认"
                onTapped: {
                    form.restoreDefault();
                    root.close();
                }
            }
        }
    }

    UnsavedFormGuard {
        id: guard
        z: 1200
        onCloseApproved: root.close()
    }
}
