pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "通知清单": the units to be told about the task (or the shown stage), with "全部标记已收到",
// "模板" and ＋ in the title row. The logic lives in TaskDetailPartnersState.
TaskDetailSectionCard {
    id: root

    property real taskId: 0
    property string stageId
    property string sectionKey

    readonly property real listCap: 520

    objectName: root.elevated ? "elevated-detail-partners" : "detail-partners-card"
    title: "通知清单"
    meta: partners.subtitle
    bodyKey: "partners-collapse-body"

    function openOverlay(component: Component, properties: var): Item {
        const window = root.Window.window;
        if (!window)
            return null;
        const all = properties;
        all.width = window.contentItem.width;
        all.height = window.contentItem.height;
        return component.createObject(window.contentItem, all) as Item;
    }

    function askAdd() {
        const dialog = openOverlay(addDialog, {}) as TaskDetailPartnerAddDialog;
        if (!dialog)
            return;
        dialog.added.connect((name, contact) => partners.addUnit(name, contact));
        dialog.answered.connect(() => dialog.destroy());
        dialog.ask();
    }

    function askFeedback(index: int) {
        const row = list.itemAtIndex(index) as TaskDetailPartnerRow;
        if (!row)
            return;
        const name = row.name;
        const dialog = openOverlay(feedbackDialog, { unitName: name, feedback: row.feedbackIsPrompt ? "" : row.feedbackText }) as TaskDetailPartnerFeedbackDialog;
        if (!dialog)
            return;
        dialog.saved.connect(text => partners.saveFeedback(name, text));
        dialog.answered.connect(() => dialog.destroy());
        dialog.ask();
    }

    function pickDate(index: int) {
        const picker = openOverlay(datePicker, {}) as CalendarCardPicker;
        if (!picker)
            return;
        picker.picked.connect(dateTime => {
            partners.pickNotifiedDate(index, dateTime);
            picker.destroy();
        });
        picker.cancelled.connect(() => picker.destroy());
        picker.model.now = partners.now();
        picker.show(partners.notifiedPickerStart(index), false, 1);
    }

    // The notify-unit template sheet, where templates are also made and edited; the one
    // applied adds its units whose names are new.
    function openTemplates() {
        ReportScreens.showNotifyTemplates(root, chosen => partners.applyTemplate(chosen.id));
    }

    TaskDetailPartnersState {
        id: partners
        taskId: root.taskId
        stageId: root.stageId
        toast: AppToast
    }

    Component { id: addDialog; TaskDetailPartnerAddDialog {} }
    Component { id: feedbackDialog; TaskDetailPartnerFeedbackDialog {} }
    Component { id: datePicker; CalendarCardPicker {} }

    // At the right end of the title row, above its drag area.
    Row {
        parent: root
        z: 2
        x: root.width - width - (root.elevated ? 16 : 13)
        y: (root.elevated ? 13 : 8)
        height: 24
        spacing: 6

        Rectangle {
            objectName: "partners-mark-all"
            visible: partners.receivedCount < partners.unitCount
            width: markText.implicitWidth + 18
            height: 24
            radius: 12
            color: Theme.withOpacity(Theme.palette.success, 0.12)
            Text {
                id: markText
                anchors.centerIn: parent
                text: "全部标记已收到"
                color: Theme.palette.success
                font: Theme.textFont(11.5, 700)
            }
            TapArea { anchors.fill: parent; onClicked: partners.markAllReceived() }
        }
        Rectangle {
            objectName: "partners-template-entry"
            width: templateRow.implicitWidth + 18
            height: 24
            radius: 12
            color: Theme.withOpacity(Theme.palette.primary, 0.1)
            Row {
                id: templateRow
                anchors.centerIn: parent
                spacing: 4
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "menu_book"; size: 13; color: Theme.palette.primary }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "模板"
                    color: Theme.palette.primary
                    font: Theme.textFont(11.5, 700)
                }
            }
            TapArea { anchors.fill: parent; onClicked: root.openTemplates() }
        }
        Rectangle {
            objectName: "partners-add-entry"
            width: 24
            height: 24
            radius: 12
            color: Theme.palette.primary
            AppIcon { anchors.centerIn: parent; name: "add"; size: 16; color: "white" }
            TapArea { anchors.fill: parent; onClicked: root.askAdd() }
        }
    }

    Column {
        width: parent.width
        spacing: 8

        Text {
            objectName: "partners-empty-hint"
            visible: partners.unitCount === 0
            width: parent.width
            wrapMode: Text.Wrap
            text: "尚未通知任何单位 · 点右上「＋」逐家添加，或点「模板」一键套用"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 500)
        }

        ListView {
            id: list
            objectName: "partners-list"
            visible: partners.unitCount > 0
            width: parent.width
            height: Math.min(contentHeight, root.listCap)
            interactive: contentHeight > root.listCap
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            reuseItems: true
            model: partners.units

            delegate: TaskDetailPartnerRow {
                width: list.width
                onToggleReceived: index => partners.toggleReceived(index)
                onRemove: index => partners.removeUnit(index)
                onPickDate: index => root.pickDate(index)
                onStep: (index, step) => partners.stepHeadcount(index, step)
                onEditFeedback: index => root.askFeedback(index)
            }
        }
    }
}
