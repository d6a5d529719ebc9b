import QtQuick

// The clickable area of a button, a row or a chip: a MouseArea that is also a control of the
// keyboard. While enabled and shown it is a stop of Tab and Shift+Tab in its sheet, dialog or
// page (KeyboardNavigation), wears the focus ring while it holds the focus, and Space, Enter
// or Return act as a click on it: clicked() with no mouse event, which a handler that reads
// the mouse takes as a plain left click. A press of the mouse does not take the focus.
MouseArea {
    id: area

    // The corner radius of the control the area covers, for the focus ring; below 0 lets the
    // ring round itself.
    property real focusRadius: -1

    activeFocusOnTab: true

    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return;
        event.accepted = true;
        if (!event.isAutoRepeat)
            area.clicked(null);
    }
}
