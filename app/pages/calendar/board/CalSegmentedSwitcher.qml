pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The view switcher of the calendar: four segments 日 周 月 年 with a sliding thumb under
// the current view. A tap on any segment, the current one included, reports its view.
Rectangle {
    id: root

    property int view: 2
    property real barHeight: 30
    readonly property real thumbWidth: (width - 8) / 4
    readonly property var labels: ["日", "周", "月", "年"]

    signal picked(int view)

    implicitHeight: barHeight
    height: barHeight
    radius: 13
    color: Theme.palette.glass2Fill
    border.width: 1
    border.color: Theme.palette.glass2Border

    Rectangle {
        objectName: "cal-seg-thumb"
        x: 3 + root.view * root.thumbWidth
        y: 4
        width: root.thumbWidth + 2
        height: root.barHeight - 8
        radius: 10
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.accentGradientStart(Theme.accent) }
            GradientStop { position: 1; color: Theme.palette.primary }
        }
        Behavior on x {
            NumberAnimation { duration: 240; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.4, 1.3, 0.6, 1.0, 1, 1] }
        }
    }

    Row {
        x: 3
        y: 0
        height: parent.height
        Repeater {
            model: 4
            Item {
                id: segment
                required property int index
                objectName: "cal-seg-" + root.labels[index]
                width: root.thumbWidth + (segment.index === 3 ? 2 : 0)
                height: root.barHeight
                Text {
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: root.labels[segment.index]
                    color: root.view === segment.index ? "white" : Theme.palette.inkSecondary
                    font: Theme.textFont(root.barHeight > 30 ? 13 : 12.5, 700)
                }
                TapArea {
                    anchors.fill: parent
                    onClicked: root.picked(segment.index)
                }
            }
        }
    }
}
