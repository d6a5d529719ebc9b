import QtQuick
import Ledra

// The trend chart's body when there is nothing to draw: a short dashed line over "暂无数据".
Item {
    id: root

    // The left ends of the dashes on the 96-wide line.
    property list<real> dashStarts

    objectName: "trend_chart_empty"

    Column {
        anchors.centerIn: parent
        spacing: 8

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 6

            Repeater {
                model: root.dashStarts

                delegate: Rectangle {
                    required property real modelData
                    // A 6-long dash of stroke 1.4 with round caps.
                    x: modelData - 0.7
                    y: 3 - 0.7
                    width: 6 + 1.4
                    height: 1.4
                    radius: 0.7
                    color: Theme.withOpacity(Theme.palette.inkTertiary, 0.55)
                }
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "暂无数据"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11.5, 400)
        }
    }
}
