pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The fixed columns of the file tables, shared by the header and the rows: the name takes the
// rest. In the header it shows the column titles; in a row the texts it is given.
Item {
    id: root

    property bool indexed: false
    property bool header: false
    // Row texts: basic: type, size, added, last opened; indexed: the tag pills are drawn by
    // the row itself, then index, size, added.
    property var cells: []
    // A narrow table keeps the size and the date columns only.
    readonly property bool slim: width < 520
    readonly property var widths: indexed ? (slim ? [0, 0, 56, 72] : [108, 150, 56, 72])
                                          : (slim ? [0, 60, 74, 0] : [88, 60, 74, 80])
    readonly property var titles: indexed ? ["标签", "索引信息", "大小", "添加日期"] : ["类型", "大小", "添加日期", "最后打开"]
    readonly property real fixedWidth: widths[0] + widths[1] + widths[2] + widths[3]
    readonly property real nameWidth: width - fixedWidth - 14

    Text {
        visible: root.header
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        text: "名称"
        color: Theme.palette.inkSecondary
        font: Theme.textFont(11.5, 700)
    }

    Row {
        anchors.right: parent.right
        height: parent.height
        Repeater {
            model: 4
            delegate: Item {
                id: cell
                required property int index
                width: root.widths[index]
                height: root.height
                visible: width > 0
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    visible: root.header || !(root.indexed && cell.index === 0)
                    Text {
                        textFormat: Text.PlainText
                        text: root.header ? root.titles[cell.index] : (root.cells[cell.index] || "")
                        color: root.header ? Theme.palette.inkSecondary : Theme.palette.inkSecondary
                        font: root.header ? Theme.textFont(11.5, 700) : Theme.figureFont(12, 500)
                        elide: Text.ElideRight
                        width: Math.min(implicitWidth, cell.width - 6)
                    }
                    Text {
                        visible: root.header && root.indexed && cell.index === 1
                        text: "待二棒·索引模板"
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(9.5, 500)
                    }
                }
            }
        }
    }
}
