import QtQuick
import QtQuick.Shapes
import Ledra

// The background behind every page: the palette's diagonal gradient with a halo of the
// accent at the top left and a warm halo at the bottom right, cut off by the page edges.
// Inside an AppPageBackgroundScope it paints nothing and shows its content as it is. The
// gradients are shape fills, drawn by the renderer itself: no window-sized image to paint
// and keep for every page and every size.
Item {
    id: root

    // Keep the content out of the system's top, left and right insets. Desktop windows have
    // no such insets, so this pads nothing there.
    property bool safeArea: false
    // Draws the painted layer from a picture of it made once (again only when it changes), as
    // one opaque pass on each frame instead of the gradient and the halos blended anew. For a
    // background that stays on screen under moving content; needs a renderer with shader
    // effects.
    property bool cachedPicture: false
    default property alias content: contentArea.data

    // Looked up once: a scope that appears later does not change an existing page.
    readonly property bool providedByHost: Theme.pageBackgroundProvidedAbove(root)
    readonly property pageGradient gradient: Theme.palette.pageGradient
    // The painted layer, for a frosted layer laid over the whole page to blur.
    readonly property Item backdrop: pageBackdrop

    // A square filled with a radial gradient from its centre: `colors` at `stops` of its
    // half side, clear beyond the last.
    component Halo: Shape {
        id: halo

        property list<color> colors
        property list<real> stops

        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: halo.width / 2
                centerY: halo.height / 2
                centerRadius: Math.min(halo.width, halo.height) / 2
                focalX: centerX
                focalY: centerY
                GradientStop { position: halo.stops[0]; color: halo.colors[0] }
                GradientStop { position: halo.stops[1]; color: halo.colors[1] }
            }
            PathPolyline {
                path: [Qt.point(0, 0), Qt.point(halo.width, 0), Qt.point(halo.width, halo.height),
                       Qt.point(0, halo.height), Qt.point(0, 0)]
            }
        }
    }

    PageBackdrop {
        id: pageBackdrop
        objectName: "pageBackdrop"
        anchors.fill: parent
        visible: !root.providedByHost
        clip: true
        layer.enabled: root.cachedPicture && visible && Theme.rendererCanBlur
        // The gradient is opaque: the picture is drawn without blending.
        layer.effect: ShaderEffect {
            blending: false
        }

        Shape {
            id: page
            objectName: "pageGradient"
            anchors.fill: parent

            readonly property list<color> colors: [root.gradient.first, root.gradient.middle, root.gradient.last]

            ShapePath {
                strokeWidth: -1
                // `begin` and `end` are alignments of the page.
                fillGradient: LinearGradient {
                    x1: page.width * (1 + root.gradient.begin.x) / 2
                    y1: page.height * (1 + root.gradient.begin.y) / 2
                    x2: page.width * (1 + root.gradient.end.x) / 2
                    y2: page.height * (1 + root.gradient.end.y) / 2
                    GradientStop { position: 0; color: root.gradient.first }
                    GradientStop { position: root.gradient.middleStop; color: root.gradient.middle }
                    GradientStop { position: 1; color: root.gradient.last }
                }
                PathPolyline {
                    path: [Qt.point(0, 0), Qt.point(page.width, 0), Qt.point(page.width, page.height),
                           Qt.point(0, page.height), Qt.point(0, 0)]
                }
            }
        }

        Halo {
            objectName: "haloPrimary"

            readonly property rect place: Theme.pageHaloPrimary(pageBackdrop.width, pageBackdrop.height)

            x: place.x
            y: place.y
            width: place.width
            height: place.height
            colors: [Theme.palette.haloPrimary, Theme.withOpacity(Theme.palette.haloPrimary, 0)]
            stops: [0, 0.65]
        }

        Halo {
            objectName: "haloWarm"

            readonly property rect place: Theme.pageHaloWarm(pageBackdrop.width, pageBackdrop.height)

            x: place.x
            y: place.y
            width: place.width
            height: place.height
            colors: [Theme.palette.haloWarm, Theme.withOpacity(Theme.palette.haloWarm, 0)]
            stops: [0, 0.65]
        }
    }

    Item {
        id: contentArea
        objectName: "pageContent"
        anchors.fill: parent
    }
}
