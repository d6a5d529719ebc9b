import QtQuick
import Ledra

// The remark of the full form, or the description of the minimal form: a toggle line and,
// while open, a growing input.
Column {
    id: root

    property TaskEditSheetState form

    spacing: 6

    SheetLineAction {
        objectName: "task-edit-remark-toggle"
        readonly property bool filled: root.form !== null && root.form.remark.trim().length > 0
        icon: root.form && root.form.remarkOpen ? "remove" : "add_circle_outline"
        tint: root.form && root.form.remarkOpen ? Theme.palette.inkTertiary : Theme.palette.primary
        text: !root.form ? "" : root.form.remarkOpen ? (root.form.minimal ? "描述" : "备注")
                                                     : (root.form.minimal ? "＋ 添加描述" : "＋ 备注") + (filled ? "（已填，点击展开）" : "")
        // Opening puts the caret into the input, so that typing goes on there.
        onTapped: {
            root.form.remarkOpen = !root.form.remarkOpen;
            if (root.form.remarkOpen)
                remarkField.takeFocus();
        }
    }
    FormTextField {
        id: remarkField
        objectName: "task-edit-remark-field"
        visible: root.form !== null && root.form.remarkOpen
        width: root.width
        multiline: true
        minLines: 2
        hint: root.form && root.form.minimal ? "补一句背景或口径（选填）" : "进行中事项的备注（随任务跨端同步）"
        text: root.form ? root.form.remark : ""
        onEdited: function(value) { root.form.remark = value; }
    }
}
