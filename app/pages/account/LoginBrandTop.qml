import QtQuick
import Ledra

// The brand top of the sign-in page: the glyph "枢" on a red tile, the product name and the
// small label under it.
Row {
    id: root

    property bool roomy: false
    property color red: "#FFE5484D"
    property string serif

    spacing: 12

    Rectangle {
        width: root.roomy ? 46 : 40
        height: width
        radius: 10
        color: root.red
        Text {
            anchors.centerIn: parent
            text: "枢"
            color: "white"
            font.family: root.serif
            font.pixelSize: parent.width * 0.58
            font.weight: Font.Bold
        }
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            text: "Ombrel"
            color: "white"
            font: Theme.textFont(root.roomy ? 20 : 17, 800)
        }
        LoginMonoText {
            text: "LEDRA · WORKBENCH"
            color: Theme.withOpacity("white", 0.5)
            size: 9.5
        }
    }
}
