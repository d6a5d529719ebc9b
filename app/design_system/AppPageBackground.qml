import QtQuick
import Ledra

// The background behind every page: the palette's diagonal gradient with a halo of the
// accent at the top left and a warm halo at the bottom right, cut off by the page edges.
// Inside an AppPageBackgroundScope it paints nothing and shows its content as it is.
Item {
    id: root

    // Keep the content out of the system's top, left and right insets. Desktop windows have
    // no such insets, so this pads nothing there.
    property bool safeArea: false
    default property alias content: contentArea.data

    // Looked up once: a scope that appears later does not change an existing page.
    readonly property bool providedByHost: Theme.pageBackgroundProvidedAbove(root)
    readonly property pageGradient gradient: Theme.palette.pageGradient

    PageBackdrop {
        objectName: "pageBackdrop"
        anchors.fill: parent
        visible: !root.providedByHost
        clip: true

        GradientPaint {
            objectName: "pageGradient"
            anchors.fill: parent
            colors: [root.gradient.first, root.gradient.middle, root.gradient.last]
            stops: [0, root.gradient.middleStop, 1]
            begin: root.gradient.begin
            end: root.gradient.end
        }

        GradientPaint {
            objectName: "haloPrimary"
            x: -110
            y: -100
            width: 300
            height: 300
            radial: true
            colors: [Theme.palette.haloPrimary, Theme.withOpacity(Theme.palette.haloPrimary, 0)]
            stops: [0, 0.65]
        }

        GradientPaint {
            objectName: "haloWarm"
            x: parent.width + 120 - width
            y: parent.height + 90 - height
            width: 320
            height: 320
            radial: true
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
