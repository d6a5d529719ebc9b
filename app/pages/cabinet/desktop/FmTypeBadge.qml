import QtQuick
import Ledra

// The type badge of a file: a rounded square in the type's colour with its short label.
Rectangle {
    id: root

    property string label
    property color fill
    property real size: 28
    property real labelSize: Math.max(7, size * (label.length > 3 ? 0.28 : 0.34))

    width: size
    height: size
    radius: size / 6
    color: fill
    Text {
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.label
        color: "white"
        font: Theme.textFont(root.labelSize, 800)
    }
}
