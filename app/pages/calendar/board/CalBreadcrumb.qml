pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// Year, month and day chips of the calendar's toolbar; the chip of the current level is
// green. A tap on a chip reports its level (3 year, 2 month, 0 day).
Row {
    id: root

    property int view: 2
    property int year
    property int month
    property string dayLabel
    property real textSize: 9.5
    // The start of the chips' object names (a stand-in that only measures takes another).
    property string chipName: "cal-crumb"

    signal picked(int level)

    objectName: "cal-breadcrumb"
    spacing: 2

    Repeater {
        model: [
            { text: root.year + " 年", level: 3, active: root.view === 3 },
            { text: root.month + " 月", level: 2, active: root.view === 2 },
            { text: root.dayLabel, level: 0, active: root.view === 0 || root.view === 1 }
        ]
        Row {
            id: crumb
            required property var modelData
            required property int index
            spacing: 2
            AppIcon {
                visible: crumb.index > 0
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                size: 12
                color: Theme.palette.inkTertiary
            }
            Rectangle {
                objectName: root.chipName + "-" + crumb.index
                width: chipText.implicitWidth + 16
                height: chipText.implicitHeight + 6
                radius: height / 2
                color: crumb.modelData.active ? Theme.palette.success : Theme.palette.glass2Fill
                border.width: crumb.modelData.active ? 0 : 1
                border.color: Theme.palette.glass2Border
                Text {
                    id: chipText
                    objectName: root.chipName + "-text-" + crumb.index
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: crumb.modelData.text
                    color: crumb.modelData.active ? "white" : Theme.palette.inkTertiary
                    font: Theme.textFont(root.textSize, 700)
                }
                TapArea {
                    anchors.fill: parent
                    onClicked: root.picked(crumb.modelData.level)
                }
            }
        }
    }
}
