pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// A horizontally scrolling row of counted filter chips; items are {label, count}. A tap
// reports the chip's index; the owner sets selectedIndex.
ListView {
    id: root

    property var items: []
    property int selectedIndex: -1

    signal select(int index)

    implicitHeight: 27
    orientation: ListView.Horizontal
    spacing: 6
    leftMargin: 2
    rightMargin: 2
    clip: true
    model: root.items

    delegate: Rectangle {
        id: chip
        required property var modelData
        required property int index
        readonly property bool selected: index === root.selectedIndex
        objectName: "chip-" + index
        height: 27
        width: chipRow.implicitWidth + 24
        radius: 999
        color: selected ? Theme.palette.primary : Theme.withOpacity(Theme.palette.glass2Fill, 0.96)
        border.width: 1
        border.color: selected ? Theme.palette.primary : Theme.palette.glass2Border
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 3
            Text { textFormat: Text.PlainText; text: chip.modelData.label; color: chip.selected ? "white" : Theme.palette.inkSecondary; font: Theme.textFont(10.5, 600) }
            Text { textFormat: Text.PlainText; text: chip.modelData.count; color: chip.selected ? Theme.withOpacity("white", 0.86) : Theme.palette.inkTertiary; font: Theme.figureFont(9.5, 400) }
        }
        MouseArea { anchors.fill: parent; onClicked: root.select(chip.index) }
    }
}
