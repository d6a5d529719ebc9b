import QtQuick
import Qt5Compat.GraphicalEffects
import Ledra

// The frosted backdrop of a glass surface: what `backdrop` shows behind this item, blurred
// (Gaussian, sigma `sigma`), passed through the saturation matrix of `saturation`, and cut to
// the rounded corners of `radius`, with `tint` laid over it. Glass surfaces blur first and
// then saturate; the radial menu's disc saturates first (`saturateFirst`). It fills the
// surface and needs a renderer with shader effects: its users load it only where
// Theme.rendererCanBlur is true. When the colour-matrix shader cannot be used, the backdrop
// is only blurred.
//
// A square surface (no `radius`) is drawn in one pass over the cached blur: colour matrix and
// tint together, and without blending when it covers its backdrop. Only a rounded one needs
// the saturated copy and the corner mask.
Item {
    id: root

    property Item backdrop: null
    property real radius: 0
    property real sigma: 10
    property real saturation: 1
    property bool saturateFirst: false
    // Bound to anything that changes when the surface moves (its x + y), so that the
    // captured part of the backdrop follows it.
    property real placeKey: 0
    // For an opaque surface over all of its backdrop: the backdrop is then drawn only into the
    // capture, not again under the surface on every frame.
    property bool coversBackdrop: false
    // Laid over the frost of a square surface as a Rectangle of this colour on top would be.
    property color tint: "transparent"

    readonly property bool onePass: root.radius <= 0 && frostPass.status !== ShaderEffect.Error

    ShaderEffectSource {
        id: captured
        visible: false
        live: true
        hideSource: root.coversBackdrop
        sourceItem: root.backdrop
        // Follows the surface's size and its place relative to the backdrop.
        sourceRect: root.backdrop && root.placeKey > -Infinity
                    ? root.backdrop.mapFromItem(root, 0, 0, root.width, root.height) : Qt.rect(0, 0, 0, 0)
        width: root.width
        height: root.height
    }

    // The colour pass, over the captured backdrop or over the blurred one.
    ShaderEffect {
        id: saturated
        objectName: "glassSaturation"
        visible: false
        width: root.width
        height: root.height
        property variant source: root.saturateFirst ? captured : blurredTexture
        property matrix4x4 colorMatrix: Theme.saturationMatrix(root.saturation)
        fragmentShader: "qrc:/qt/qml/Ledra/design_system/shaders/color_matrix.frag.qsb"
    }
    readonly property bool colorPass: saturated.status !== ShaderEffect.Error && root.saturation !== 1

    ShaderEffectSource {
        id: saturatedTexture
        visible: false
        // Unused (and never allocated) by the one pass of a surface that blurs first.
        sourceItem: root.onePass && !root.saturateFirst ? null : saturated
        width: root.width
        height: root.height
    }

    GaussianBlur {
        id: blurred
        visible: false
        width: root.width
        height: root.height
        source: root.saturateFirst && root.colorPass ? saturatedTexture : captured
        deviation: root.sigma
        radius: Math.ceil(root.sigma * 2)
        samples: 2 * Math.ceil(root.sigma * 2) + 1
    }

    ShaderEffectSource {
        id: blurredTexture
        visible: false
        sourceItem: blurred
        width: root.width
        height: root.height
    }

    // The square surface's one pass, kept as a picture: on each frame only that picture is
    // drawn (the colour matrix is not worked out again for every pixel of every frame).
    // Opaque when it covers its backdrop: the renderer then draws it without blending.
    ShaderEffect {
        id: frostPass
        objectName: root.onePass ? "frostedBackdrop" : ""
        anchors.fill: parent
        visible: root.onePass
        blending: !root.coversBackdrop
        layer.enabled: root.onePass
        layer.effect: ShaderEffect {
            blending: frostPass.blending
        }
        property variant source: blurredTexture
        property matrix4x4 colorMatrix: root.saturateFirst || !root.colorPass
                                        ? Qt.matrix4x4() : Theme.saturationMatrix(root.saturation)
        // Premultiplied, as the shader blends it.
        property vector4d tint: Qt.vector4d(root.tint.r * root.tint.a, root.tint.g * root.tint.a,
                                            root.tint.b * root.tint.a, root.tint.a)
        fragmentShader: "qrc:/qt/qml/Ledra/design_system/shaders/frost.frag.qsb"
    }

    Loader {
        anchors.fill: parent
        active: !root.onePass
        sourceComponent: Item {
            Rectangle {
                id: corners
                visible: false
                width: root.width
                height: root.height
                radius: root.radius
            }

            OpacityMask {
                objectName: "frostedBackdrop"
                anchors.fill: parent
                source: root.saturateFirst || !root.colorPass ? blurredTexture : saturatedTexture
                maskSource: corners
            }
        }
    }
}
