pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The chips of the dropped and picked files the sheet holds until the save.
Flow {
    id: root

    property TaskEditSheetState form

    visible: form !== null && form.heldFileChips.length > 0
    spacing: 6

    Repeater {
        model: root.form ? root.form.heldFileChips : []
        Rectangle {
            id: chip
            required property var modelData
            required property int index
            objectName: "task-edit-held-" + index
            height: 28; radius: 14
            width: chipRow.implicitWidth + 18
            color: Theme.palette.controlFill
            border.width: 1; border.color: Theme.palette.hairline
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 4
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "insert_drive_file"; size: 14; color: Theme.palette.inkSecondary }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, 150)
                    textFormat: Text.PlainText
                    text: chip.modelData.name
                    elide: Text.ElideRight
                    color: Theme.palette.ink
                    font: Theme.textFont(11.5, 500)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: chip.modelData.size.length > 0
                    textFormat: Text.PlainText
                    text: chip.modelData.size
                    color: Theme.palette.inkTertiary
                    font: Theme.textFont(10.5, 500)
                }
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "close"; size: 13; color: Theme.palette.inkTertiary
                    TapArea {
                        anchors.fill: parent; anchors.margins: -5
                        onClicked: {
                            const dropped = root.form.heldFileChips.filter(function(c) { return c.dropped; }).length;
                            if (chip.modelData.dropped) root.form.removePendingDropped(chip.index);
                            else root.form.removePendingPicked(chip.index - dropped);
                        }
                    }
                }
            }
        }
    }
}
