pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// Creates or edits one notify template: its name and unit rows. Saving hands the template to
// the list sheet, which writes the list; closing otherwise goes through the unsaved-form
// guard. Emits closed() when it is gone.
Item {
    id: root

    objectName: "notify-template-edit-sheet"
    property ReportServices services
    property NotifyTemplateSheetState sheet
    property var notifyTemplate: ({})

    signal closed()

    function close() {
        root.visible = false;
        root.closed();
    }
    function requestClose() { guard.guardedClose(form.dirty); }

    anchors.fill: parent
    z: 1000

    NotifyTemplateEditState {
        id: form
        sheet: root.sheet
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
    }
    Component.onCompleted: form.open(root.notifyTemplate)

    ReportModal {
        visible: true
        sheet: true
        maxWidth: 520
        maxHeightFraction: 0.9
        onScrimTapped: root.requestClose()

        DocSheetHeader {
            title: form.editing ? "编辑模板" : "新建模板"
            closeKey: "notify-template-edit-close"
            onCloseTapped: root.requestClose()
        }
        Text {
            width: parent.width
            text: "录一次常用单位组合，之后在通知清单一键套用"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 500)
            wrapMode: Text.Wrap
        }
        FormTextField {
            objectName: "notify-template-name"
            width: parent.width
            hint: "模板名（如：周通知常发单位）"
            text: form.name
            onEdited: function(value) { form.name = value; }
        }
        ListView {
            id: unitList
            objectName: "notify-template-units"
            width: parent.width
            height: contentHeight
            interactive: false
            spacing: 8
            model: form.units
            delegate: Row {
                id: unitRow
                required property int index
                required property string unitName
                required property string contact
                width: unitList.width
                spacing: 6
                FormTextField {
                    objectName: "notify-unit-name-" + unitRow.index
                    width: (unitRow.width - 30 - 12) * 3 / 5
                    hint: "单位名称"
                    text: unitRow.unitName
                    onEdited: function(value) { form.setUnitName(unitRow.index, value); }
                }
                FormTextField {
                    objectName: "notify-unit-contact-" + unitRow.index
                    width: (unitRow.width - 30 - 12) * 2 / 5
                    hint: "联系人(选填)"
                    text: unitRow.contact
                    onEdited: function(value) { form.setUnitContact(unitRow.index, value); }
                }
                Item {
                    objectName: "notify-unit-remove-" + unitRow.index
                    width: 30; height: 36
                    AppIcon { anchors.centerIn: parent; name: "close"; size: 16; color: Theme.palette.inkTertiary }
                    TapArea { anchors.fill: parent; onClicked: form.removeUnitRow(unitRow.index) }
                }
            }
        }
        Item {
            objectName: "notify-unit-add"
            width: addRow.implicitWidth
            height: 28
            Row {
                id: addRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                AppIcon { name: "add"; size: 16; color: Theme.palette.primary; anchors.verticalCenter: parent.verticalCenter }
                Text { text: "添加单位"; color: Theme.palette.primary; font: Theme.textFont(13, 700); anchors.verticalCenter: parent.verticalCenter }
            }
            TapArea { anchors.fill: parent; anchors.margins: -6; onClicked: form.addUnitRow() }
        }
        WeeklyPillButton {
            objectName: "notify-template-save"
            width: parent.width
            height: 42
            primary: true
            label: form.editing ? "保存修改" : "创建模板"
            onTapped: {
                const saved = form.save();
                if (saved.id === undefined)
                    return;
                const list = root.sheet ?? ownList.createObject(root.parent);
                list.saveTemplate(saved);
                root.close();
            }
        }
    }

    // The list that saves when the one that opened the sheet has gone (its page closed while
    // the user kept editing), so that a save is never dropped. It goes once it has reported.
    Component {
        id: ownList
        NotifyTemplateSheetState {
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
