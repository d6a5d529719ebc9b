pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The one-line meta line of a task row: its parts in order, emphasised ones at weight 600 and
// the others at 400, each in its colour (see TaskLineRow.metaRuns), cut with "…" at the
// line's width. The parts are user text and show as typed. `text` is the whole line as shown.
Item {
    id: root

    property taskLineRow row
    property taskRowLook look: Theme.taskRow
    // The task card colours a part by its own colour; the to-do list does not.
    property bool partColours: true
    property real pixelSize: 11
    // A multiple of the size; 0 keeps the font's own line height.
    property real lineHeight: 1.3
    readonly property alias runs: layout.runs
    readonly property alias text: layout.text

    implicitHeight: root.lineHeight > 0 ? Math.ceil(root.pixelSize * root.lineHeight) : Math.ceil(layout.fontHeight)

    TaskMetaRuns {
        id: layout
        row: root.row
        look: root.look
        partColours: root.partColours
        plainFont: Theme.textFont(root.pixelSize, 400)
        emphasisFont: Theme.textFont(root.pixelSize, 600)
        width: root.width
        line: runTexts
    }

    // A text for each run, made once and kept: the runs are written into them, so a reused
    // row only gives them new texts. A line has at most five parts; more than that makes more
    // texts.
    Row {
        id: runTexts
        height: root.height

        Repeater {
            model: Math.max(5, layout.count)

            Text {
                visible: false
                height: root.height
                textFormat: Text.PlainText
                lineHeightMode: root.lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
                lineHeight: root.lineHeight > 0 ? root.pixelSize * root.lineHeight : 1
            }
        }
    }
}
