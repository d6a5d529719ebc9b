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

    // A text for each run, made once and kept: a reused row only gives them new texts. A line
    // has at most five parts; more than that makes more texts.
    Row {
        height: root.height

        Repeater {
            model: Math.max(5, root.runs.length)

            Text {
                required property int index
                readonly property var run: index < root.runs.length ? root.runs[index] : null

                visible: run !== null
                height: root.height
                textFormat: Text.PlainText
                text: run ? run.text : ""
                color: run ? run.color : "transparent"
                font: run && run.emphasis ? root.emphasisFont : root.plainFont
                lineHeightMode: root.lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
                lineHeight: root.lineHeight > 0 ? root.pixelSize * root.lineHeight : 1
            }
        }
    }
}
