import QtQuick
import Ledra

// A whole picture fitted and centred in its box, read off the GUI thread no larger than it is
// shown: within the box on the screen's pixels (rounded up to a step, so that a window being
// resized reads it again only past a step: a layer shows nothing while it reads) and, while
// `zoom` is above one and the picture has more to show, once more within the zoomed box, a
// sharper copy that covers the first once it is read (the first stays beneath it, so a change
// of zoom never blanks the picture).
// Both bounds keep within Theme.shownPictureBound's longest side, so that a phone's
// 50-megapixel photo is never read whole. An address of the remote picture provider should
// be its whole form (wholePictureUrl).
Item {
    id: root

    property url source
    // How far the view around it is zoomed in.
    property real zoom: 1
    readonly property alias status: fitted.status
    // The picture's size in the box, unzoomed.
    readonly property alias paintedWidth: fitted.width
    readonly property alias paintedHeight: fitted.height

    implicitWidth: fitted.implicitWidth
    implicitHeight: fitted.implicitHeight

    // Read within its sourceSize (never enlarged) and fitted by the size it came out at. A
    // fill mode would have Qt read the picture to cover its sourceSize instead, which for a
    // panorama is far larger than the box.
    component Layer: Image {
        id: layer
        // The box it is fitted in.
        required property real boxWidth
        required property real boxHeight
        readonly property real fit: layer.implicitWidth > 0 && layer.implicitHeight > 0
                                    ? Math.min(layer.boxWidth / layer.implicitWidth, layer.boxHeight / layer.implicitHeight) : 0
        x: (layer.boxWidth - layer.width) / 2
        y: (layer.boxHeight - layer.height) / 2
        width: layer.implicitWidth * layer.fit
        height: layer.implicitHeight * layer.fit
        asynchronous: true
    }

    Layer {
        id: fitted
        objectName: "fitted-picture"
        boxWidth: root.width
        boxHeight: root.height
        sourceSize: Theme.shownPictureBound(root.width, root.height, 1, Screen.devicePixelRatio)
        source: root.width > 0 && root.height > 0 ? root.source : ""
    }
    Layer {
        id: sharper
        objectName: "sharper-picture"
        boxWidth: root.width
        boxHeight: root.height
        visible: status === Image.Ready
        sourceSize: Theme.shownPictureBound(root.width, root.height, root.zoom, Screen.devicePixelRatio)
        // Follows its own sourceSize, so that it is set only once that bound is: a bound not
        // yet set would read the whole picture.
        source: fitted.status === Image.Ready
                && Theme.pictureShowsMoreWithin(sourceSize, fitted.sourceSize, Qt.size(fitted.implicitWidth, fitted.implicitHeight))
                ? root.source : ""
    }
}
