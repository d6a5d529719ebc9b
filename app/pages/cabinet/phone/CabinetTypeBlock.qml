import QtQuick
import Ledra

// The file-type tile: size high, 0.86 × size wide, in the type's colour, with a folded
// corner (a white triangle at 42 %) at its top right and the type label in white.
Rectangle {
    id: root

    property string label
    property color tone: Theme.palette.inkTertiary
    property real size: 26

    width: size * 0.86
    height: size
    radius: size * 0.22
    color: tone

    // The folded corner: the top-right half of a 0.3 × size square.
    Item {
        anchors.top: parent.top
        anchors.right: parent.right
        width: root.size * 0.3
        height: width
        clip: true
        Rectangle {
            // A square turned by 45° around the corner covers exactly the half above the diagonal.
            width: parent.width * Math.SQRT2
            height: width
            x: parent.width - width / 2
            y: -height / 2
            rotation: 45
            color: Qt.rgba(1, 1, 1, 0.42)
        }
    }
    Text {
        anchors.centerIn: parent
        width: parent.width - 2
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 5
        textFormat: Text.PlainText
        text: root.label
        color: "white"
        font: Theme.textFont(Math.max(5, root.size * 0.3), 800)
    }
}
