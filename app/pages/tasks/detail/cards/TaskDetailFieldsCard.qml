import QtQuick
import Ledra

// "专项信息": the task's custom field values, read-only, above the reorderable sections; no
// card at all while the task has none. Values are entered in the task edit sheet.
Item {
    id: root

    property real taskId: 0
    property bool elevated: false

    visible: fieldsState.entries.length > 0
    implicitHeight: visible ? card.implicitHeight : 0

    TaskDetailFieldsState {
        id: fieldsState
        taskId: root.taskId
    }

    TaskDetailSectionCard {
        id: card
        objectName: "detail-custom-fields"
        width: parent.width
        elevated: root.elevated
        title: "专项信息"
        grip: false
        meta: fieldsState.metaText

        Column {
            width: parent.width
            spacing: 4

            Repeater {
                model: fieldsState.entries

                Row {
                    id: line
                    required property var modelData
                    objectName: "detail-cf-" + line.modelData.label
                    width: parent.width

                    Text {
                        id: label
                        textFormat: Text.PlainText
                        text: line.modelData.label + "："
                        color: Theme.palette.muted
                        font: Theme.textFont(12.5, 700)
                    }
                    Text {
                        width: line.width - label.width
                        text: line.modelData.value
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.palette.ink
                        font: Theme.textFont(12.5, 500)
                    }
                }
            }
        }
    }
}
