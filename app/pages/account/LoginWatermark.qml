import QtQuick
import QtQuick.Shapes
import Ledra

// The brand pane's watermark: the glyph "枢" as a faint red outline of the given size and,
// towards its left, a small solid brand tile. Over 8 seconds forth and back the outline
// rises a little while the tile rises and turns, unless `loopMotionOff` holds.
Item {
    id: root

    property real size: 150
    property bool loopMotionOff: false
    property color sealRed: "#FFE5484D"
    property string serif: "Noto Serif CJK SC"
    property real t
    readonly property real tile: 0.291 * size

    width: size
    height: 1.06 * size

    SequentialAnimation on t {
        running: !root.loopMotionOff
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 8000; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.motionCurve }
        NumberAnimation { from: 1; to: 0; duration: 8000; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.motionCurve }
    }

    Shape {
        objectName: "login-watermark-outline"
        width: root.size
        height: root.size * 1.06
        y: -0.02 * root.size * root.t
        ShapePath {
            strokeColor: Theme.withOpacity(root.sealRed, 0.34)
            strokeWidth: root.size >= 240 ? 1.5 : 1.2
            fillColor: "transparent"
            PathText {
                x: 0
                y: 0
                text: "枢"
                font.family: root.serif
                font.pixelSize: root.size
                font.weight: Font.Bold
            }
        }
    }

    Rectangle {
        objectName: "login-watermark-tile"
        width: root.tile
        height: root.tile
        radius: root.tile * 0.22
        x: root.size * 0.02
        y: root.height * 0.62 - 0.03 * root.tile * root.t
        rotation: 1.2 * root.t - 4
        color: root.sealRed
        Text {
            anchors.centerIn: parent
            text: "枢"
            color: "white"
            font.family: root.serif
            font.pixelSize: root.tile * 0.58
            font.weight: Font.Bold
        }
    }
}
