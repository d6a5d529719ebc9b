import QtQuick
import Ledra

// The frame of the share dialogs: a darkened barrier that closes the dialog on a tap, and an
// opaque card with a hairline border and a soft shadow, centred over the window. The dialog
// emits closed() once, however it is closed.
//
// What the card shows (`body`) is made after the dialog's first frame is on screen, a piece
// per frame beside the drawing, so that opening a dialog never freezes the window while its
// items are made: the barrier shows at once, and the card with its shadow fades in once its
// body is made (`ready`). A dialog's state can wait for either to start its own work.
Item {
    id: root
    // Fills the window's content and follows it when the window is resized.
    anchors.fill: parent

    property real cardWidth: 380
    property real cardPadding: 16
    // The card's content, laid out across the card's width inside its padding.
    property Component body
    // Whether the dialog's first frame is on screen; the body is made from then on.
    readonly property bool drawn: frames.drawn
    // Whether the body is made; the card shows from then on.
    readonly property bool ready: bodyLoader.status === Loader.Ready
    readonly property alias card: card
    property bool isClosed: false

    signal closed()

    // A window layer while shown: it takes the focus and Escape closes it as its close does.
    property Item opener: null
    onVisibleChanged: if (visible) WindowLayers.open(root, root.opener)
    Component.onCompleted: if (visible) WindowLayers.open(root, root.opener)

    function close() {
        if (root.isClosed)
            return;
        root.isClosed = true;
        root.visible = false;
        root.closed();
    }

    // The window's frames are swapped on its render thread; the engine hands the signal over
    // to this thread.
    Connections {
        id: frames
        property bool drawn: false
        target: root.Window.window
        enabled: !frames.drawn
        function onFrameSwapped() { frames.drawn = true; }
    }

    Rectangle {
        objectName: "shareBarrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
        DismissBarrier {
            onDismissed: root.close()
        }
    }

    SoftShadow {
        // No box (and no image asked for) until the card has its final size.
        x: card.x
        y: card.y
        width: card.width
        height: root.ready ? card.height : 0
        visible: root.ready
        opacity: card.opacity
        shadow: Theme.palette.shadowRaised
        radius: card.radius
        // The dialog's first frame does not wait for its shadow to be drawn.
        asynchronous: true
    }

    Rectangle {
        id: card
        width: Math.min(root.cardWidth, root.width - 24)
        height: Math.min(bodyLoader.height + 2 * root.cardPadding, root.height - 24)
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        radius: 20
        color: Theme.colorScheme.surface
        border.width: 1
        border.color: Theme.palette.hairline
        visible: root.ready
        // Fades in as the body arrives (a body made at once shows at once).
        opacity: root.ready ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: 160; easing.type: Easing.OutCubic }
        }

        // Taps on the card do not reach the barrier.
        MouseArea { anchors.fill: parent }

        Loader {
            id: bodyLoader
            x: root.cardPadding
            y: root.cardPadding
            width: parent.width - 2 * root.cardPadding
            asynchronous: true
            active: root.drawn
            sourceComponent: root.body
        }
    }
}
