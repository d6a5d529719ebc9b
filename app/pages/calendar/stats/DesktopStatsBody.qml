import QtQuick
import Ledra

// The desktop shell's statistics section under its header: the statistics view in its
// desktop form (a card opens its place in the shell), scrolling as a whole.
Flickable {
    id: root
    objectName: "desktop-stats-body"

    contentHeight: view.implicitHeight + 24
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    StatsView {
        id: view
        width: Math.min(root.width, 980)
        x: (root.width - width) / 2
        desktop: true
    }
}
