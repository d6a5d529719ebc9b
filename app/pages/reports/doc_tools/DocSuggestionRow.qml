import QtQuick
import Ledra

// One suggested task of the extraction sheet: its tick, the editable title, the source detail,
// the deadline chip (pickDeadline(row) on a tap) and the category.
Rectangle {
    id: root

    required property int index
    required property string title
    required property string detail
    required property bool showDetail
    required property string category
    required property bool checked
    required property bool hasDeadline
    required property string deadlineLabel
    property DocTaskExtractState form

    signal pickDeadline(int row)

    objectName: "doc-extract-row-" + index
    height: body.implicitHeight + 20
    radius: 12
    color: Theme.palette.controlFill
    border.width: 1
    border.color: checked ? Theme.withOpacity(Theme.palette.primary, 0.35) : Theme.palette.hairline

    ListView.onPooled: visible = false
    ListView.onReused: visible = true

    DocCheckBox {
        id: tick
        objectName: "doc-extract-check-" + root.index
        x: 12
        y: 12
        checked: root.checked
        onToggled: function(value) { if (root.form) root.form.setChecked(root.index, value); }
    }

    Column {
        id: body
        x: tick.x + tick.width + 10
        y: 10
        width: root.width - x - 12
        spacing: 6

        OneLineInput {
            id: titleInput
            objectName: "doc-extract-title-" + root.index
            width: parent.width
            text: root.title
            color: Theme.palette.ink
            font: Theme.textFont(14, 650)
            selectByMouse: true
            clip: true
            onTextEdited: if (root.form) root.form.setTitle(root.index, text)
        }
        Text {
            visible: root.showDetail
            width: parent.width
            textFormat: Text.PlainText
            text: root.detail
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 500)
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Row {
            spacing: 8
            Rectangle {
                id: deadlineChip
                objectName: "doc-extract-deadline-" + root.index
                readonly property color tone: root.hasDeadline ? Theme.palette.primary : Theme.palette.inkTertiary
                width: chipRow.implicitWidth + 16; height: 24; radius: 12
                color: Theme.withOpacity(tone, 0.1)
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon { name: "calendar_today"; size: 12; color: deadlineChip.tone; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "doc-extract-deadline-text-" + root.index
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: root.deadlineLabel
                        color: deadlineChip.tone
                        font: Theme.textFont(11.5, 600)
                    }
                }
                TapArea { anchors.fill: parent; onClicked: root.pickDeadline(root.index) }
            }
            AppIcon {
                objectName: "doc-extract-clear-" + root.index
                visible: root.hasDeadline
                anchors.verticalCenter: parent.verticalCenter
                name: "close"
                size: 14
                color: Theme.palette.inkTertiary
                TapArea { anchors.fill: parent; anchors.margins: -6; onClicked: if (root.form) root.form.clearDeadline(root.index) }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: root.category
                color: Theme.palette.inkSecondary
                font: Theme.textFont(11.5, 500)
            }
        }
    }
}
