pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The keyword rules that file new tasks into a category: the list in priority order with
// move, edit, delete and on/off, and the row that adds a rule.
Item {
    id: root

    objectName: "category-rules-sheet"
    property TaskSheetServices services
    readonly property alias sheetState: rules

    signal closed()

    anchors.fill: parent
    z: 1000

    CategoryRulesSheetState { id: rules; services: root.services }

    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.35)
        MouseArea { anchors.fill: parent; onClicked: root.closed() }
    }

    GlassContainer {
        level: GlassLevel.G3
        radius: 22
        padding: 18
        width: Math.min(520, root.width)
        x: (root.width - width) / 2
        y: root.height - height

        MouseArea { anchors.fill: parent }

        Column {
            width: parent.width
            spacing: 10

            Item {
                width: parent.width
                height: 26
                Text { text: "分类规则"; color: Theme.palette.ink; font: Theme.textFont(16, 800) }
                AppIcon {
                    anchors.right: parent.right
                    name: "close"; size: 20; color: Theme.palette.inkSecondary
                    TapArea { anchors.fill: parent; anchors.margins: -8; onClicked: root.closed() }
                }
            }
            Text {
                width: parent.width
                text: "新建任务未手动选类目时 · 标题含关键词自动归类 · 顺序即优先级 · 仅存本机"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11.5, 500)
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "cat-rules-empty"
                visible: rules.loaded && rules.rows.length === 0
                text: "尚未设置规则 · 保存新任务时将不做自动归类"
                color: Theme.palette.inkTertiary
                font: Theme.textFont(12, 500)
            }

            Column {
                width: parent.width
                Repeater {
                    model: rules.rows
                    CategoryRuleRow { rules: root.sheetState; width: parent.width; onEditRequested: function(id) { root.edit(id); }; onRemoveRequested: function(id) { root.askRemove(id); } }
                }
            }

            Text { text: "新增规则"; color: Theme.palette.inkSecondary; font: Theme.textFont(12.5, 700) }
            Row {
                width: parent.width
                spacing: 8
                FormTextField {
                    id: keyword
                    objectName: "cat-rule-add-kw"
                    width: parent.width - 50
                    hint: "关键词（如：会议）"
                    onAccepted: if (rules.add(text)) clear()
                }
                Rectangle {
                    objectName: "cat-rule-add-btn"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 42; height: 36; radius: 10
                    color: Theme.palette.primary
                    AppIcon { anchors.centerIn: parent; name: "add"; size: 20; color: "white" }
                    TapArea { anchors.fill: parent; onClicked: if (rules.add(keyword.text)) keyword.clear() }
                }
            }
            Text { text: "归入类目（单选）"; color: Theme.palette.inkSecondary; font: Theme.textFont(12.5, 700) }
            Flow {
                width: parent.width
                spacing: 7
                Repeater {
                    model: rules.categories
                    ChoiceChip {
                        id: addChip
                        required property string modelData
                        objectName: "cat-rule-add-chip-" + modelData
                        label: modelData
                        on: rules.chosenCategory === addChip.modelData
                        onTapped: rules.tapChip(addChip.modelData)
                    }
                }
            }
        }
    }

    function edit(id) {
        editDialog.ruleId = id;
        editDialog.chosen = rules.offeredCategoryOf(id);
        editField.text = rules.ruleKeyword(id);
        editDialog.ask();
        editField.takeFocus();
    }
    function askRemove(id) {
        removeDialog.ruleId = id;
        removeDialog.text = "确定删除规则「" + rules.ruleText(id) + "」？";
        removeDialog.ask();
    }

    AppConfirmDialog {
        id: editDialog
        objectName: "cat-rules-edit-dialog"
        property string ruleId
        property string chosen
        title: "编辑规则"
        okText: "保存"
        okKey: "cat-rules-edit-save"
        destructive: false
        onAnswered: function(yes) { if (yes) rules.edit(ruleId, editField.text, chosen); }
        FormTextField { id: editField; objectName: "cat-rules-edit-field"; width: parent.width; hint: "关键词（标题含此词即归类）" }
        Text { text: "目标类目"; color: Theme.palette.inkSecondary; font: Theme.textFont(12, 700) }
        Flow {
            width: parent.width
            spacing: 6
            Repeater {
                model: rules.categories
                ChoiceChip {
                    id: editChip
                    required property string modelData
                    objectName: "cat-rules-edit-chip-" + modelData
                    label: modelData
                    on: editDialog.chosen === editChip.modelData
                    onTapped: editDialog.chosen = editChip.modelData
                }
            }
        }
    }

    AppConfirmDialog {
        id: removeDialog
        property string ruleId
        title: "删除规则"
        okText: "删除"
        okKey: "cat-rule-remove-ok"
        onAnswered: function(yes) { if (yes) rules.remove(ruleId); }
    }
}
