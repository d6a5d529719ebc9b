import QtQuick
import Ledra

// Files dragged over the window and the paste shortcut, for the screens that take files from
// outside (the task detail, the task edit sheet). Lets every pointer through; a paste with no
// file or picture on the clipboard does nothing here (text fields paste their own text).
DropArea {
    id: root

    objectName: "window-file-drop"
    keys: ["text/uri-list"]

    onEntered: drag => {
        if (drag.hasUrls)
            WindowFileInput.hover(true);
    }
    onExited: WindowFileInput.hover(false)
    onDropped: drop => {
        if (!drop.hasUrls)
            return;
        WindowFileInput.drop(drop.urls);
        drop.accept(Qt.CopyAction);
    }

    Shortcut {
        sequences: ["Ctrl+V", "Shift+Ins"]
        context: Qt.WindowShortcut
        onActivated: WindowFileInput.pasteFromClipboard()
    }
}
