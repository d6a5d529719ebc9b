import QtQuick
import Ledra

// A modal layer for the task list's sheets and dialogs: a barrier over the whole window
// that dismisses on a tap, and a frosted card, centred in a wide window (at least 420
// wide) and at the bottom of a narrow one. Made over the window's content by `open`.
Item {
    id: root
    // Fills the window's content and follows it when the window is resized.
    anchors.fill: parent

    property real maxWidth: 360
    property real narrowMaxWidth: 520
    property real barrierOpacity: 0.54
    property real cardRadius: 26
    property real maxHeightFraction: 1
    // A question (see DismissBarrier.modal): a tap on the barrier answers no and goes no further.
    property bool modal: false
    readonly property bool wide: width >= 420
    default property alias content: card.content

    signal dismissed()

    z: 900

    // Closes the layer.
    function close() {
        root.destroy();
    }

    // A window layer while shown: it takes the focus and Escape closes it as a tap on the barrier does.
    property Item opener: null
    onVisibleChanged: if (visible) WindowLayers.open(root, root.opener)
    Component.onCompleted: if (visible) WindowLayers.open(root, root.opener)
    function requestClose() {
        root.dismissed();
        root.close();
    }

    Rectangle {
        objectName: "sheetBarrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, root.barrierOpacity)

        DismissBarrier {
            modal: root.modal
            onDismissed: {
                root.dismissed();
                root.close();
            }
        }
    }

    GlassContainer {
        id: card
        level: GlassLevel.G3
        radius: root.cardRadius
        padding: 16
        width: Math.min(root.wide ? root.maxWidth : root.narrowMaxWidth, root.width - 24)
        height: Math.min(implicitHeight, root.height * root.maxHeightFraction - 24)
        x: (root.width - width) / 2
        y: root.wide ? (root.height - height) / 2 : root.height - height - 12

        // Taps on the card do not reach the barrier.
        MouseArea {
            anchors.fill: parent
            z: -1
        }
    }
}
