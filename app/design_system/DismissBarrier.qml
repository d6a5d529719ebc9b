import QtQuick

// The barrier of a layer that a tap outside it closes (a sheet, a dialog, a menu over the
// window): a press on it closes the layer (dismissed()) and goes on to what lies beneath, so
// the click that closes the layer also does what it was aimed at (an entry of the side
// navigation, a back arrow, a row) instead of being lost and having to be repeated. A press on
// one of the `toggles` (the control that opened a menu or panel) only closes the layer, as a
// second tap on that control would. While `closes` is false (the layer is busy) a press does
// nothing and goes no further.
MouseArea {
    property bool closes: true
    // Items.
    property var toggles: []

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
    onPressed: mouse => {
        if (!closes)
            return;
        mouse.accepted = onToggle(mouse.x, mouse.y);
        dismissed();
    }
}
