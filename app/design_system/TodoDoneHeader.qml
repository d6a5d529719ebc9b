import QtQuick
import Ledra

// The header of the to-do list's done rows: a chevron (up when expanded, down when collapsed)
// and "已完成 N 项". A tap anywhere on it emits toggle().
Item {
    id: root

    property int count: 0
    property bool expanded: false
    readonly property taskRowLook look: Theme.taskRow

    signal toggle()

    objectName: "todo-done-group"
    implicitWidth: 300
    implicitHeight: content.implicitHeight + 16

    Row {
        id: content
        x: 2
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        AppIcon {
            objectName: "todo-done-chevron"
            anchors.verticalCenter: parent.verticalCenter
            name: root.expanded ? "expand_less" : "expand_more"
            size: 15
            color: root.look.footer
        }
        Text {
            objectName: "todo-done-count"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: "已完成 " + root.count + " 项"
            color: root.look.footer
            font: Theme.figureFont(11.5, 700, 0.2)
            lineHeightMode: Text.FixedHeight
            lineHeight: 11.5 * 1.3
        }
    }

    TapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggle()
    }
}
