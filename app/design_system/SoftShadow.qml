import QtQuick
import Ledra

// A soft box shadow for the surface that this item fills; stack it behind that surface. It
// shows a shared image (see ShadowImage), so many equal shadows cost one small texture. An
// open top or bottom leaves that end of the box without its rounded end and the shadow
// beyond it, for a glowing line drawn in pieces.
Item {
    id: root

    property boxShadow shadow
    property real radius: 0
    property bool openTop: false
    property bool openBottom: false
    // Draws the image off the UI thread (it shows a frame or two later): for a surface whose
    // first frame should not wait for its shadow.
    property bool asynchronous: false
    readonly property shadowImage image: Theme.shadowImage(shadow, radius, width, height, openTop, openBottom)

    BorderImage {
        objectName: "shadowImage"
        visible: root.image.margin > 0
        x: -root.image.margin
        y: root.openTop ? 0 : -root.image.margin
        width: root.width + 2 * root.image.margin
        height: root.height + (root.openTop ? 0 : root.image.margin) + (root.openBottom ? 0 : root.image.margin)
        asynchronous: root.asynchronous
        source: root.image.source
        border.left: root.image.left
        border.right: root.image.right
        border.top: root.image.top
        border.bottom: root.image.bottom
    }
}
