import QtQuick
import Ledra

// One polished block before and after: "原稿" in the secondary ink over "润色稿" with its
// caption in the accent colour, split by a hairline.
Rectangle {
    id: root

    property string kindLabel
    property string before
    property string after

    implicitHeight: column.implicitHeight + 20
    radius: 12
    color: Theme.palette.controlFill
    border.width: 1
    border.color: Theme.palette.hairline

    Column {
        id: column
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 6

        Text {
            textFormat: Text.PlainText
            text: "原稿 · " + root.kindLabel
            color: Theme.palette.inkTertiary
            font: Theme.textFont(10.5, 700)
        }
        Text {
            objectName: "polish-compare-before"
            width: parent.width
            textFormat: Text.PlainText
            text: root.before
            color: Theme.palette.inkSecondary
            font: Theme.textFont(12.5, 400)
            wrapMode: Text.Wrap
        }
        Rectangle { width: parent.width; height: 1; color: Theme.palette.hairline }
        Text {
            textFormat: Text.PlainText
            text: "润色稿 · " + root.kindLabel
            color: Theme.palette.primary
            font: Theme.textFont(10.5, 700)
        }
        Text {
            objectName: "polish-compare-after"
            width: parent.width
            textFormat: Text.PlainText
            text: root.after
            color: Theme.palette.ink
            font: Theme.textFont(12.5, 500)
            wrapMode: Text.Wrap
        }
    }
}
