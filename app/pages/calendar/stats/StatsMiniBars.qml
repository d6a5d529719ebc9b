pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The weekly bars of a stock domain: one bar 5 wide per week on the bottom edge, the current
// week (the last) in the full colour, the others at 35 %.
Item {
    id: root

    // The bar heights, oldest week first.
    property var heights: []
    property color barColor: Theme.palette.primary

    objectName: "stats_domain_mini_bars"
    implicitWidth: 46
    implicitHeight: 14

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        height: 14
        spacing: 2.5

        Repeater {
            model: root.heights

            delegate: Rectangle {
                required property real modelData
                required property int index
                y: 14 - height
                width: 5
                height: modelData
                radius: 2
                color: index === root.heights.length - 1 ? root.barColor : Theme.withOpacity(root.barColor, 0.35)
            }
        }
    }
}
