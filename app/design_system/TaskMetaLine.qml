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
    readonly property font plainFont: Theme.textFont(root.pixelSize, 400)
    readonly property font emphasisFont: Theme.textFont(root.pixelSize, 600)
    readonly property var runs: root.row.metaRuns(root.look, root.partColours, root.plainFont, root.emphasisFont, root.width)
    readonly property string text: root.runs.map(run => run.text).join("")

    implicitHeight: root.lineHeight > 0 ? Math.ceil(root.pixelSize * root.lineHeight) : Math.ceil(metrics.height)

    FontMetrics {
        id: metrics
        font: root.plainFont
    }

    Row {
        height: root.height

        Repeater {
            model: root.runs

            Text {
                required property var modelData
                height: root.height
                textFormat: Text.PlainText
                text: modelData.text
                color: modelData.color
                font: modelData.emphasis ? root.emphasisFont : root.plainFont
                lineHeightMode: root.lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
                lineHeight: root.lineHeight > 0 ? root.pixelSize * root.lineHeight : 1
            }
        }
    }
}
