import QtQuick
import Qt5Compat.GraphicalEffects
import Ledra

// The blurred backdrop of a glass surface: what the page background shows behind the
// surface, blurred and cut to its rounded corners. It fills the surface and needs a renderer
// with shader effects; GlassContainer loads it only where Theme.rendererCanBlur is true.
Item {
    id: root

    property GlassContainer glass
    readonly property Item backdrop: glass ? glass.backdrop : null
    readonly property real sigma: glass ? glass.look.blurSigma : 10

    ShaderEffectSource {
        id: source
        visible: false
        live: true
        sourceItem: root.backdrop
        // Follows the surface's size and its place in its parent; a surface that moves with an
        // ancestor (a scrolling list) keeps the backdrop it had.
        sourceRect: root.backdrop && root.glass && root.glass.x + root.glass.y >= -Infinity
                    ? root.backdrop.mapFromItem(root, 0, 0, root.width, root.height) : Qt.rect(0, 0, 0, 0)
        width: root.width
        height: root.height
    }

    GaussianBlur {
        id: blurred
        visible: false
        anchors.fill: parent
        source: source
        deviation: root.sigma
        radius: Math.ceil(root.sigma * 2)
        samples: 2 * Math.ceil(root.sigma * 2) + 1
    }

    Rectangle {
        id: corners
        visible: false
        anchors.fill: parent
        radius: root.glass ? root.glass.radius : 0
    }

    OpacityMask {
        anchors.fill: parent
        source: blurred
        maskSource: corners
    }
}
