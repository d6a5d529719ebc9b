import QtQuick
import QtQuick.Shapes

// A rounded box filled with a linear gradient from its top-left corner (`from`) to its
// bottom-right corner (`to`), which a Rectangle's gradient (only vertical or horizontal)
// cannot draw.
Shape {
    id: root

    property real radius: 0
    property color from
    property color to
    readonly property real corner: Math.min(radius, width / 2, height / 2)

    // Smooth edges where the renderer draws shapes as triangles.
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeWidth: -1
        fillGradient: LinearGradient {
            x1: 0
            y1: 0
            x2: root.width
            y2: root.height
            GradientStop { position: 0; color: root.from }
            GradientStop { position: 1; color: root.to }
        }
        startX: root.corner
        startY: 0
        PathLine { x: root.width - root.corner; y: 0 }
        PathArc { x: root.width; y: root.corner; radiusX: root.corner; radiusY: root.corner }
        PathLine { x: root.width; y: root.height - root.corner }
        PathArc { x: root.width - root.corner; y: root.height; radiusX: root.corner; radiusY: root.corner }
        PathLine { x: root.corner; y: root.height }
        PathArc { x: 0; y: root.height - root.corner; radiusX: root.corner; radiusY: root.corner }
        PathLine { x: 0; y: root.corner }
        PathArc { x: root.corner; y: 0; radiusX: root.corner; radiusY: root.corner }
    }
}
