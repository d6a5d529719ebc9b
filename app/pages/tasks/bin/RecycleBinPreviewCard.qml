import QtQuick
import Ledra

// One card of the recycle-bin preview: the title, two blanks and a muted span, then its body.
GlassContainer {
    id: root

    property string title
    property string span
    default property alias body: bodyColumn.data

    level: GlassLevel.G2
    radius: 15
    padding: 14
    implicitHeight: inner.implicitHeight + 28

    Column {
        id: inner
        width: parent.width
        spacing: 8
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.title + (root.span.length > 0 ? "  " : "")
            color: Theme.palette.ink
            font: Theme.textFont(13.5, 800)
            Text {
                x: parent.contentWidth
                anchors.baseline: parent.baseline
                textFormat: Text.PlainText
                text: root.span
                color: Theme.palette.inkTertiary
                font: Theme.textFont(11, 500)
            }
        }
        Column {
            id: bodyColumn
            width: parent.width
            spacing: 6
        }
    }
}
