pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// One row of metric cells in equal widths, separated by vertical hairlines: each cell its
// value, its label and an optional sub-line, named by its key.
Item {
    id: root

    // {key, value, label, sub, color}; color "green", "red" or anything else for ink.
    property var cells: []

    implicitHeight: 62

    Row {
        anchors.fill: parent

        Repeater {
            model: root.cells

            delegate: Item {
                id: cell
                required property var modelData
                required property int index
                readonly property real cellWidth: (root.width - (root.cells.length - 1)) / Math.max(1, root.cells.length)
                width: cellWidth + (index > 0 ? 1 : 0)
                height: root.height

                Rectangle {
                    visible: cell.index > 0
                    width: 1
                    height: parent.height - 12
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.palette.hairline
                }

                Column {
                    objectName: cell.modelData.key
                    x: cell.index > 0 ? 1 : 0
                    width: cell.cellWidth
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        objectName: cell.modelData.key + "_value"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: String(cell.modelData.value)
                        lineHeight: 1.1
                        color: cell.modelData.color === "green" ? Theme.palette.success
                             : cell.modelData.color === "red" ? Theme.palette.danger : Theme.palette.ink
                        font: Theme.textFont(20, 800)
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: cell.modelData.label
                        elide: Text.ElideRight
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(9.5, 500)
                    }
                    Text {
                        objectName: cell.modelData.key + "_sub"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: cell.modelData.sub ?? ""
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(9.5, 500)
                    }
                }
            }
        }
    }
}
