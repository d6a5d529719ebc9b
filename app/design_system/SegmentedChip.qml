import QtQuick
import Ledra

// One counted filter chip of SegmentedChips and WrappingChips: the label and its count in a
// pill, filled with the primary colour while selected. A tap reports tapped().
Rectangle {
    id: chip

    property string label
    property int count: 0
    property bool selected: false

    signal tapped()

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
        Text { textFormat: Text.PlainText; text: chip.label; color: chip.selected ? "white" : Theme.palette.inkSecondary; font: Theme.textFont(10.5, 600) }
        Text { textFormat: Text.PlainText; text: chip.count; color: chip.selected ? Theme.withOpacity("white", 0.86) : Theme.palette.inkTertiary; font: Theme.figureFont(9.5, 400) }
    }
    TapArea { anchors.fill: parent; onClicked: chip.tapped() }
}
