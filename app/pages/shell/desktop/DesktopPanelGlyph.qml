pragma ComponentBehavior: Bound
import QtQuick

// The window-with-three-panes glyph of the pane toggles, 20 by 16: an outlined window whose
// two dividers (side at x 7.2, middle at x 12.8) shrink and fade when their pane is hidden.
Item {
    id: root

    property color color: "black"
    property bool sideCollapsed: false
    property bool midCollapsed: false

    implicitWidth: 20
    implicitHeight: 16

    component Divider: Rectangle {
        property bool collapsed: false
        property real centerX: 0
        x: centerX - width / 2
        y: collapsed ? 5.6 - 0.75 : 3 - 0.75
        width: 1.5
        height: (collapsed ? 4.8 : 10) + 1.5
        radius: 0.75
        color: root.color
        opacity: collapsed ? 0.28 : 0.9
    }

    Rectangle {
        x: 0.05
        y: 0.05
        width: 19.9
        height: 15.9
        radius: 4.25
        color: "transparent"
        border.width: 1.7
        border.color: root.color
    }

    Divider {
        objectName: "panelGlyphSide"
        centerX: 7.2
        collapsed: root.sideCollapsed
    }
    Divider {
        objectName: "panelGlyphMid"
        centerX: 12.8
        collapsed: root.midCollapsed
    }
}
