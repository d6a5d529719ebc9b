import QtQuick
import Ledra

// The frame of the share dialogs: a darkened barrier that closes the dialog on a tap, and an
// opaque card with a hairline border and a soft shadow, centred over the window. The dialog
// emits closed() once, however it is closed.
Item {
    id: root
    // Fills the window's content and follows it when the window is resized.
    anchors.fill: parent

    property real cardWidth: 380
    property real cardPadding: 16
    default property alias content: body.data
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

    Rectangle {
        objectName: "shareBarrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
        MouseArea {
            anchors.fill: parent
            onClicked: root.close()
        }
    }

    SoftShadow {
        anchors.fill: card
        shadow: Theme.palette.shadowRaised
        radius: card.radius
        // The dialog's first frame does not wait for its shadow to be drawn.
        asynchronous: true
    }

    Rectangle {
        id: card
        width: Math.min(root.cardWidth, root.width - 24)
        height: Math.min(body.childrenRect.height + 2 * root.cardPadding, root.height - 24)
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        radius: 20
        color: Theme.colorScheme.surface
        border.width: 1
        border.color: Theme.palette.hairline

        // Taps on the card do not reach the barrier.
        MouseArea { anchors.fill: parent }

        Item {
            id: body
            x: root.cardPadding
            y: root.cardPadding
            width: parent.width - 2 * root.cardPadding
            height: parent.height - 2 * root.cardPadding
        }
    }
}
