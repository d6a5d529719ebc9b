import QtQuick
import Ledra

// The one-line title of a task row: ink, or faded and struck through when the task is done.
Text {
    id: root

    property bool done: false
    readonly property taskRowLook look: Theme.taskRow

    textFormat: Text.PlainText
    color: done ? look.doneTitle : look.title
    font: Theme.textFont(13, 600, done ? 0 : 0.1)
    lineHeightMode: Text.FixedHeight
    lineHeight: 13 * 1.3
    elide: Text.ElideRight
    maximumLineCount: 1
    verticalAlignment: Text.AlignVCenter

    FontMetrics {
        id: metrics
        font: root.font
    }

    // Drawn apart from the text, in its own colour.
    Rectangle {
        objectName: "titleStrike"
        visible: root.done
        x: 0
        y: Math.round(root.baselineOffset - metrics.strikeOutPosition)
        width: Math.min(root.contentWidth, root.width)
        height: 1
        color: root.look.strike
    }
}
