pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The partner units to notify, with the row that adds one.
Column {
    id: root

    property TaskEditSheetState form

    spacing: 6

    SheetCaption { text: "通知单位清单" }

    Text {
        visible: root.form !== null && root.form.unitLines.length === 0
        width: parent.width
        text: "尚未添加 · 可在创建后于详情页「通知清单」继续维护"
        color: Theme.palette.inkTertiary
        font: Theme.textFont(11.5, 500)
        wrapMode: Text.Wrap
    }

    Repeater {
        model: root.form ? root.form.unitLines : []
        Item {
            id: unitLine
            required property string modelData
            required property int index
            width: root.width
            height: 24
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 24
                textFormat: Text.PlainText
                text: unitLine.modelData
                elide: Text.ElideRight
                color: Theme.palette.ink
                font: Theme.textFont(12.5, 500)
            }
            AppIcon {
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                name: "close"; size: 15; color: Theme.palette.inkTertiary
                TapArea { anchors.fill: parent; anchors.margins: -6; onClicked: root.form.removeUnit(unitLine.index) }
            }
        }
    }

    Row {
        width: parent.width
        spacing: 8
        FormTextField { id: unitName; objectName: "task-edit-unit-name"; width: (parent.width - 42) * 0.55; hint: "单位名称" }
        FormTextField { id: unitContact; objectName: "task-edit-unit-contact"; width: (parent.width - 42) * 0.45 - 8; hint: "联系人(选填)" }
        AppIcon {
            objectName: "task-edit-unit-add"
            anchors.verticalCenter: parent.verticalCenter
            name: "add_circle"; size: 26; color: Theme.palette.primary
            TapArea {
                anchors.fill: parent
                onClicked: if (root.form.addUnit(unitName.text, unitContact.text)) { unitName.clear(); unitContact.clear(); }
            }
        }
    }
}
