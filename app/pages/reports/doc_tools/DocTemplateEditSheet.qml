pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// Creates or edits one document template: name, category chips and body skeleton. Saving
// hands the template to the panel, which writes the list; closing otherwise goes through the
// unsaved-form guard. Emits closed() when it is gone.
Item {
    id: root

    objectName: "doc-template-edit-sheet"
    property ReportServices services
    property DocTemplatePanelState panel
    property var docTemplate: ({})

    signal closed()

    function close() {
        root.visible = false;
        root.closed();
    }
    function requestClose() { guard.guardedClose(form.dirty); }

    anchors.fill: parent
    z: 1000

    DocTemplateEditState {
        id: form
        panel: root.panel
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
    }
    Component.onCompleted: form.open(root.docTemplate)

    ReportModal {
        visible: true
        sheet: true
        maxWidth: 520
        maxHeightFraction: 0.92
        onScrimTapped: root.requestClose()

        DocSheetHeader {
            title: form.editing ? "编辑模板" : "新建模板"
            closeKey: "doc-template-edit-close"
            onCloseTapped: root.requestClose()
        }
        Text {
            width: parent.width
            text: "版式录一次，发文只填空——保存后跨端同步"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 500)
            wrapMode: Text.Wrap
        }
        FormTextField {
            objectName: "doc-template-name"
            width: parent.width
            hint: "模板名（如：红头文件、例会通知）"
            text: form.name
            onEdited: function(value) { form.name = value; }
        }
        ListView {
            objectName: "doc-template-cats"
            width: parent.width
            height: 32
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: form.categories
            delegate: ChoiceChip {
                required property string modelData
                required property int index
                objectName: "doc-template-cat-" + index
                label: modelData
                on: form.category === modelData
                onTapped: form.category = modelData
            }
        }
        Text {
            objectName: "doc-template-red-note"
            visible: form.redHead
            width: parent.width
            text: "红头文件类目：导出自动套 GB 红头版式（红色文头 + 发文字号 + 红色反线）"
            color: Theme.palette.danger
            font: Theme.textFont(12, 600)
            wrapMode: Text.Wrap
        }
        FormTextField {
            id: bodyField
            objectName: "doc-template-body"
            width: parent.width
            multiline: true
            minLines: 5
            maxLines: 8
            hint: "正文骨架：整篇版式，用 {{占位符}} 标注待填处\n如：{{标题}}\n{{编号}}\n{{内容}}\n{{单位}}\n{{日期}}"
            text: form.body
            onEdited: function(value) { form.body = value; }
        }
        Text {
            width: parent.width
            text: "占位符：{{标题}} 文头大标题 · {{编号}} 发文字号 · {{内容}} 多段正文 · {{单位}}/{{日期}} 落款（右对齐）· {{时间}}{{地点}} 等自定占位符照常填空 · {{签到表}} 导出生成签到表格；「一、」行导出黑体节标题"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11, 500)
            wrapMode: Text.Wrap
        }
        WeeklyPillButton {
            objectName: "doc-template-save"
            width: parent.width
            height: 42
            primary: true
            label: form.editing ? "保存修改" : "创建模板"
            onTapped: {
                const saved = form.save();
                if (saved.id === undefined)
                    return;
                const list = root.panel ?? ownList.createObject(root.parent);
                list.saveTemplate(saved);
                root.close();
            }
        }
    }

    // The list that saves when the one that opened the sheet has gone (its page closed while
    // the user kept editing), so that a save is never dropped. It goes once it has reported.
    Component {
        id: ownList
        DocTemplatePanelState {
            onToast: function(message, icon) {
                AppToast.show(message, { icon: icon });
                destroy();
            }
        }
    }

    UnsavedFormGuard {
        id: guard
        z: 1200
        onCloseApproved: root.close()
    }
}
