import QtQuick
import QtQuick.Shapes
import Ledra

// The done ring of a task domain: a faint full track and, when the rate is above 0, an arc of
// the rate clockwise from the top with round ends (at least 0.03 radians), the percentage in
// the centre.
Item {
    id: root

    property real rate: 0
    property color ringColor: Theme.palette.primary
    property string percentText: "0%"

    readonly property real inset: 2.5
    readonly property real stroke: 5
    readonly property real arcRadius: (width - 2 * inset - stroke) / 2

    objectName: "stats_domain_ring"
    implicitWidth: 46
    implicitHeight: 46

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: Theme.withOpacity(root.ringColor, Theme.palette.isDark ? 0.16 : 0.13)
            strokeWidth: root.stroke
            fillColor: "transparent"
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.arcRadius
                radiusY: root.arcRadius
                startAngle: 0
                sweepAngle: 360
            }
        }
    }

    Shape {
        anchors.fill: parent
        visible: root.rate > 0
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: root.ringColor
            strokeWidth: root.stroke
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.arcRadius
                radiusY: root.arcRadius
                startAngle: -90
                sweepAngle: Math.max(root.rate * 360, 0.03 * 180 / Math.PI)
            }
        }
    }

    Text {
        objectName: "stats_domain_ring_text"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.percentText
        color: root.ringColor
        font: Theme.textFont(9.5, 800)
    }
}
