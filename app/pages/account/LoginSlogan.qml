import QtQuick
import Ledra

// The slogan of the sign-in page's brand pane, in the serif family.
Column {
    id: root

    property bool roomy: false
    property bool wide: false
    property color red: "#FFE5484D"
    property string serif
    readonly property real size: roomy ? 44 : (wide ? 36 : 30)

    spacing: roomy ? 12 : 8

    Text {
        text: "Ombrel有条"
        color: "white"
        font.family: root.serif
        font.pixelSize: root.size
        font.weight: Font.Bold
    }
    Text {
        textFormat: Text.StyledText
        text: "<font color=\"" + root.red + "\">案牍</font>无双"
        color: "white"
        font.family: root.serif
        font.pixelSize: root.size
        font.weight: Font.Bold
    }
    Text {
        topPadding: 4
        text: "个人Ombrel · 高效办公一体化"
        color: Theme.withOpacity("white", 0.72)
        font: Theme.textFont(root.roomy ? 15 : 13.5, 500)
    }
    LoginMonoText {
        width: root.width
        text: "PERSONAL AFFAIRS · ONE WORKBENCH · ZERO CHAOS"
        color: Theme.withOpacity("white", 0.38)
        size: 9.5
    }
}
