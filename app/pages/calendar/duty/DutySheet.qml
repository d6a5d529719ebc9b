import QtQuick
import Ledra

// A modal bottom sheet of the duty screens on a g3 glass card, over a scrim that dismisses
// it. open() shows it, close() hides it. A window layer while shown: it holds the focus and
// Escape closes it.
Item {
    id: root

    property string title
    default property alias content: body.data

    function open() { visible = true; }
    function close() { visible = false; }
    onVisibleChanged: if (visible) WindowLayers.open(root)

    anchors.fill: parent
    visible: false
    z: 900

    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.35)
        MouseArea { anchors.fill: parent; onClicked: root.close() }
    }

    GlassContainer {
        level: GlassLevel.G3
        radius: 20
        width: Math.min(root.width - 24, 460)
        height: column.implicitHeight + 36
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        MouseArea { anchors.fill: parent }

        Column {
            id: column
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 12
            Text {
                textFormat: Text.PlainText
                text: root.title
                color: Theme.palette.ink
                font: Theme.textFont(16, 800)
            }
            Column {
                id: body
                width: parent.width
                spacing: 12
            }
        }
    }
}
