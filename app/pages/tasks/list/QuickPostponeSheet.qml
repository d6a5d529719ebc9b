pragma ComponentBehavior: Bound

import QtQuick
import Ledra

// "延期至": the five postpone rows of one deadline, each with the deadline it gives. A tap
// on a quick row closes the sheet with its deadline (picked); "自定义" closes it and asks
// the caller for the calendar (customRequested). The sheet writes nothing.
SheetFrame {
    id: root

    property alias deadline: postpone.deadline
    property alias now: postpone.now

    signal picked(date deadline)
    signal customRequested(date deadline, bool timed)

    maxWidth: 360
    narrowMaxWidth: 520

    QuickPostponeState {
        id: postpone
    }

    Column {
        objectName: "quick-postpone-sheet"
        width: parent.width
        spacing: 4

        Text {
            text: "延期至"
            color: Theme.palette.ink
            font: Theme.textFont(16, 800)
            bottomPadding: 6
        }

        Repeater {
            model: postpone.options

            Item {
                id: row
                required property var modelData
                objectName: "postpone-" + modelData.id
                width: parent.width
                height: 44

                Row {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    AppIcon {
                        name: row.modelData.icon
                        size: 20
                        color: Theme.palette.primary
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: row.modelData.label
                        color: Theme.palette.ink
                        font: Theme.textFont(14, 600)
                    }
                }
                Text {
                    objectName: "postpone-preview"
                    anchors.right: chevron.left
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width * 0.5
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: row.modelData.preview
                    color: Theme.palette.inkSecondary
                    font: Theme.textFont(13, 500)
                }
                AppIcon {
                    id: chevron
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron_right"
                    size: 18
                    color: Theme.palette.muted
                }
                TapArea {
                    anchors.fill: parent
                    onClicked: {
                        if (row.modelData.id === "custom")
                            root.customRequested(postpone.deadline, postpone.deadlineTimed);
                        else
                            root.picked(postpone.deadlineFor(row.modelData.id));
                        root.close();
                    }
                }
            }
        }
    }
}
