pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The active filters as removable chips, in the order category, status, department. A tap
// on a chip's body toggles the filter panel; its clear button resets that filter alone.
Item {
    id: root

    // {kind, label} per active filter.
    property var chips: []

    signal chipTapped()
    signal clearTapped(string kind)

    objectName: "tasks-filter-bar"
    height: 34

    Flickable {
        anchors.fill: parent
        contentWidth: row.width
        flickableDirection: Flickable.HorizontalFlick
        clip: true

        Row {
            id: row
            objectName: "tasks-active-chips"
            spacing: 6

            Repeater {
                model: root.chips

                Rectangle {
                    id: chip
                    required property var modelData
                    objectName: "tasks-active-chip-" + modelData.kind
                    width: label.implicitWidth + 40
                    height: 30
                    radius: 15
                    color: Theme.withOpacity(Theme.palette.primary, 0.12)
                    border.width: 1
                    border.color: Theme.withOpacity(Theme.palette.primary, 0.35)

                    Text {
                        id: label
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: chip.modelData.label
                        color: Theme.palette.primary
                        font: Theme.textFont(12, 700)
                    }
                    TapArea {
                        anchors.fill: parent
                        onClicked: root.chipTapped()
                    }
                    Item {
                        objectName: "tasks-active-chip-" + chip.modelData.kind + "-x"
                        anchors.right: parent.right
                        width: 26
                        height: parent.height
                        AppIcon {
                            anchors.centerIn: parent
                            name: "close"
                            size: 14
                            color: Theme.palette.primary
                        }
                        TapArea {
                            anchors.fill: parent
                            onClicked: root.clearTapped(chip.modelData.kind)
                        }
                    }
                }
            }
        }
    }
}
