import QtQuick
import Ledra

// The frame of the file manager's own dialogs: a scrim over the window (a tap on it closes),
// a centred glass card of the given width with the title, then the content.
Item {
    id: root

    property string title
    property real cardWidth: 360
    default property alias content: body.data

    signal dismissed()

    // A window layer while shown: it takes the focus and Escape closes it as a tap on the scrim does.
    property Item opener: null
    onVisibleChanged: if (visible) WindowLayers.open(root, root.opener)
    Component.onCompleted: if (visible) WindowLayers.open(root, root.opener)
    function requestClose() {
        root.visible = false;
        root.dismissed();
    }

    anchors.fill: parent
    visible: false
    z: 1000

    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.45)
        DismissBarrier {
            onDismissed: {
                root.visible = false;
                root.dismissed();
            }
        }
    }

    GlassContainer {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, root.cardWidth)
        level: GlassLevel.G3
        radius: 18
        padding: 18

        MouseArea { anchors.fill: parent }

        Column {
            width: parent.width
            spacing: 10
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: root.title
                color: Theme.palette.ink
                font: Theme.textFont(15, 700)
                wrapMode: Text.Wrap
            }
            Column {
                id: body
                width: parent.width
                spacing: 10
            }
        }
    }
}
