import QtQuick
import Ledra

// One cell of a record's field grid: the label over the stored value ("—" when empty); a
// wide cell shows up to 8 lines in the secondary style, a half cell up to 4 in bold.
Column {
    id: root

    property var cell: null
    property bool wide: false

    objectName: cell ? "module-cell-" + cell.key : ""
    spacing: 3

    Text {
        width: parent.width
        textFormat: Text.PlainText
        text: root.cell ? root.cell.label : ""
        color: Theme.palette.inkTertiary
        font: Theme.textFont(11.5, 600)
        elide: Text.ElideRight
    }
    Text {
        objectName: "module-cell-value"
        width: parent.width
        textFormat: Text.PlainText
        text: root.cell ? root.cell.value : ""
        color: root.wide ? Theme.palette.inkSecondary : Theme.palette.ink
        font: Theme.textFont(13.5, root.wide ? 500 : 700)
        wrapMode: Text.Wrap
        maximumLineCount: root.wide ? 8 : 4
        elide: Text.ElideRight
    }
}
