import QtQuick

// The barrier of a layer that a tap outside it closes (a sheet, a dialog, a menu over the
// window). In a wide window (the desktop layout, worked with a mouse) a press on it closes the
// layer (dismissed()) and goes on to what lies beneath, so the click that closes the layer
// also does what it was aimed at (an entry of the side navigation, a back arrow, a row)
// instead of being lost and having to be repeated; a press on one of the `toggles` (the
// control that opened a menu or panel) only closes the layer, as a second click on that
// control would. In a narrow window (the phone layout) a tap on the barrier only closes the
// layer, once the tap is over. A question (a confirmation, "内容尚未保存") is `modal`: a tap
// outside it answers no, once the tap is over, and never goes on, since what lies beneath may
// be a button that acts at once (a save, a completion) and the layer beneath may ask the same
// question again. While `closes` is false (the layer is busy) a press does nothing and goes no
// further.
MouseArea {
    id: barrier

    property bool closes: true
    property bool modal: false
    // Items.
    property var toggles: []
    readonly property bool passesOn: !barrier.modal && barrier.Window.width > 420

    signal dismissed()

    function onToggle(x: real, y: real): bool {
        for (const item of toggles) {
            if (item && item.visible && item.contains(mapToItem(item, x, y)))
                return true;
        }
        return false;
    }

    anchors.fill: parent
    acceptedButtons: Qt.LeftButton | Qt.RightButton
    // Takes the hover as well: a tooltip of what lies beneath does not stay over the layer.
    hoverEnabled: true
    onPressed: mouse => {
        if (closes && passesOn && !onToggle(mouse.x, mouse.y)) {
            mouse.accepted = false;
            dismissed();
        }
    }
    onClicked: {
        if (closes)
            dismissed();
    }
}
