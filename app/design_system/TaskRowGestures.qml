import QtQuick

// The gesture area of a task row: tap, long press (start, move, end, cancel) and the
// secondary-button press, with the clickable cursor and hover. Positions are in window
// coordinates. Without `handlesLongPress` a long hold is no gesture of its own: releasing it
// over the row counts as a tap.
MouseArea {
    id: area

    property bool handlesLongPress: false
    property bool longPressing: false
    property bool heldWithoutHandler: false

    signal tap()
    signal longPressStart(point position)
    signal longPressMove(point position)
    signal longPressEnd(point position)
    signal longPressCancel()
    signal secondaryTap(point position)

    function windowPoint(mouse: var): point {
        return area.mapToItem(null, mouse.x, mouse.y);
    }

    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor
    acceptedButtons: Qt.LeftButton | Qt.RightButton

    onPressed: mouse => {
        if (mouse.button === Qt.RightButton)
            area.secondaryTap(area.windowPoint(mouse));
    }
    onClicked: mouse => {
        if (mouse.button === Qt.LeftButton)
            area.tap();
    }
    onPressAndHold: mouse => {
        if (mouse.button !== Qt.LeftButton)
            return;
        if (area.handlesLongPress) {
            area.longPressing = true;
            area.longPressStart(area.windowPoint(mouse));
        } else {
            area.heldWithoutHandler = true;
        }
    }
    onPositionChanged: mouse => {
        if (area.longPressing)
            area.longPressMove(area.windowPoint(mouse));
    }
    onReleased: mouse => {
        if (area.longPressing) {
            area.longPressing = false;
            area.longPressEnd(area.windowPoint(mouse));
        } else if (area.heldWithoutHandler && area.containsMouse) {
            area.tap();
        }
        area.heldWithoutHandler = false;
    }
    onCanceled: {
        if (area.longPressing) {
            area.longPressing = false;
            area.longPressCancel();
        }
        area.heldWithoutHandler = false;
    }
}
