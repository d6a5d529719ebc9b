pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "子任务": the checklist of the task or of the shown stage. Rows tick, edit inline (double
// click, or "编辑文字"), reorder by their handle among the shown rows, and open a menu (⋮, right
// click or long press). The add field takes Enter or ＋, keeps its text when left (it becomes a
// row), and turns pasted files into new rows. The logic lives in TaskDetailChecklistState.
TaskDetailSectionCard {
    id: root

    property real taskId: 0
    property string stageId
    property string sectionKey

    // The row list scrolls inside the card past this height, so that a long checklist stays
    // one virtualised list.
    readonly property real listCap: 480

    objectName: root.elevated ? "elevated-detail-checklist" : "detail-checklist-card"
    title: "子任务"
    meta: checklist.metaText
    bodyKey: "checklist-collapse-body"

    function openOverlay(component: Component, properties: var): Item {
        const window = root.Window.window;
        if (!window)
            return null;
        const all = properties;
        all.width = window.contentItem.width;
        all.height = window.contentItem.height;
        return component.createObject(window.contentItem, all) as Item;
    }

    function openMenu(rowId: string, item: Item, x: real, y: real) {
        const at = item.mapToItem(null, x, y);
        const menu = openOverlay(menuSheet, { rowId: rowId, entries: checklist.menuEntries(rowId),
                                              anchorX: at.x, anchorY: at.y, opener: root }) as TaskDetailChecklistMenu;
        if (menu)
            menu.chosen.connect(value => root.menuChosen(rowId, value));
    }

    function menuChosen(rowId: string, value: string) {
        if (value === "copy")
            checklist.copyText(rowId);
        else if (value === "edit")
            checklist.startEdit(rowId, false);
        else if (value === "camera" || value === "gallery")
            checklist.addImage(rowId, value);
        else if (value === "delete")
            checklist.remove(rowId);
        else if (value === "detach")
            root.askDetach(rowId);
    }

    function askDetach(rowId: string) {
        const prompt = checklist.detachPrompt(rowId);
        if (prompt.length === 0)
            return;
        const dialog = openOverlay(detachDialog, { text: prompt }) as AppConfirmDialog;
        if (!dialog)
            return;
        dialog.answered.connect(yes => {
            dialog.destroy();
            if (yes)
                checklist.detachImages(rowId);
        });
        dialog.ask();
    }

    TaskDetailChecklistState {
        id: checklist
        taskId: root.taskId
        stageId: root.stageId
        toast: AppToast
    }

    Component { id: menuSheet; TaskDetailChecklistMenu {} }
    Component {
        id: detachDialog
        AppConfirmDialog {
            objectName: "ck-detach-dialog"
            title: "删除附件"
            okText: "删除"
            okKey: "ck-detach-confirm"
            cancelKey: "ck-detach-cancel"
        }
    }
    // The add field's pending text is added a frame after it lost focus, unless it took
    // focus back meanwhile.
    Timer {
        id: flushLater
        interval: 0
        onTriggered: {
            if (!addField.activeFocus)
                checklist.flushDraft();
        }
    }

    Item {
        width: parent.width
        height: rowsView.height + addBox.height + (rowsView.count > 0 ? 8 : 0)

        TaskDetailChecklistList {
            id: rowsView
            width: parent.width
            height: Math.min(contentHeight, root.listCap)
            interactive: contentHeight > root.listCap
            checklist: checklist
            onMenuRequested: (rowId, item, x, y) => root.openMenu(rowId, item, x, y)
        }

        Rectangle {
            id: addBox
            objectName: "ck-input-box"
            y: rowsView.height + (rowsView.count > 0 ? 8 : 0)
            width: parent.width
            height: 36
            radius: 18
            color: Theme.palette.controlFill
            border.width: 1
            border.color: addField.activeFocus ? Theme.palette.primary : Theme.palette.hairline

            OneLineInput {
                id: addField
                objectName: "ck-input-field"
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.right: addButton.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                clip: true
                color: Theme.palette.ink
                selectByMouse: true
                font: Theme.textFont(13, 400)
                text: checklist.draft
                onTextEdited: checklist.draft = text
                onAccepted: {
                    if (checklist.add())
                        addField.forceActiveFocus();
                }
                onActiveFocusChanged: {
                    checklist.setPasteFocus("__pending_new_checklist_row__", activeFocus);
                    if (!activeFocus)
                        flushLater.restart();
                }

                FieldHint {
                    input: addField
                    anchors.fill: parent
                    text: "添加子任务，回车或点＋确认"
                    font: addField.font
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
            }

            Rectangle {
                id: addButton
                objectName: "ck-add"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                radius: 14
                color: Theme.palette.primary

                AppIcon {
                    anchors.centerIn: parent
                    name: "add"
                    size: 17
                    color: "white"
                }
                TapArea {
                    anchors.fill: parent
                    onClicked: {
                        if (checklist.add())
                            addField.forceActiveFocus();
                    }
                }
            }
        }
    }
}
