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

    delegate: SegmentedChip {
        required property var modelData
        required property int index
        objectName: "chip-" + index
        label: modelData.label
        count: modelData.count
        selected: index === root.selectedIndex
        onTapped: root.select(index)
    }
}
