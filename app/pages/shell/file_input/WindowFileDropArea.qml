import QtQuick
import Ledra

// Files dragged over the window, for the screens that take files from outside (the task
// detail, the task edit sheet, the file manager). Lets every pointer through. The paste keys
// are taken from the window itself (WindowFileInput.watchWindow): a paste with no file or
// picture on the clipboard does nothing there, and text fields paste their own text.
DropArea {
    id: root

    objectName: "window-file-drop"
    keys: ["text/uri-list"]

    readonly property QtObject hostWindow: root.Window.window
    onHostWindowChanged: WindowFileInput.watchWindow(root.hostWindow)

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
}
