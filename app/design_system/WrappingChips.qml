pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// Counted filter chips that wrap onto further lines instead of scrolling, so every chip stays
// in sight however narrow the row; items are {label, count}. A tap reports the chip's index;
// the owner sets selectedIndex.
Flow {
    id: root

    property var items: []
    property int selectedIndex: -1

    signal select(int index)

    spacing: 6

    Repeater {
        model: root.items
        SegmentedChip {
            required property var modelData
            required property int index
            objectName: "chip-" + index
            label: modelData.label
            count: modelData.count
            selected: index === root.selectedIndex
            onTapped: root.select(index)
        }
    }
}
