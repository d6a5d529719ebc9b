import QtQuick
import Ledra

// One feature line of the brand pane: an icon in a small tinted square, then text pieces of
// which every second one is bright and bold.
Row {
    id: root

    property string icon
    property var pieces: []
    property bool roomy: false
    property color red: "#FFE5484D"

    spacing: 12

    Rectangle {
        width: 28
        height: 28
        radius: 8
        color: Theme.withOpacity(root.red, 0.16)
        AppIcon {
            anchors.centerIn: parent
            name: root.icon
            size: 16
            color: root.red
        }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.StyledText
        color: Theme.withOpacity("white", 0.56)
        font: Theme.textFont(root.roomy ? 14 : 13, 400)
        text: root.pieces.map((piece, i) => i % 2 === 1 ? "<b><font color=\"#FFFFFF\">" + piece + "</font></b>" : piece).join("")
    }
}
