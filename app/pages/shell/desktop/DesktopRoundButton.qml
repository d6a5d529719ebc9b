import QtQuick
import QtQuick.Controls
import Ledra

// The round 34-pixel button of the desktop headers: an icon, or the pane glyph, on a
// neutral translucent disc; active, the disc and the icon take the accent colour. A tooltip,
// when given, shows while the pointer rests on it.
Item {
    id: root

    property string icon
    // Draws the pane glyph instead of the icon.
    property bool paneGlyph: false
    property bool glyphSideCollapsed: false
    property bool glyphMidCollapsed: false
    property bool active: false
    property string tooltip
    readonly property color ink: active ? Theme.palette.primary : Theme.palette.inkSecondary

    signal tapped()

    Accessible.role: Accessible.Button
    Accessible.name: root.tooltip
    implicitWidth: 34
    implicitHeight: 34

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.active ? Theme.withOpacity(Theme.palette.primary, Theme.dark ? 0.20 : 0.12)
             : area.containsMouse ? (Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(1, 1, 1, 0.92))
             : (Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.62))
        border.width: 1
        border.color: root.active ? Theme.withOpacity(Theme.palette.primary, 0.35)
                    : (Theme.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(1, 1, 1, 0.95))

        Behavior on color {
            ColorAnimation { duration: Theme.shortMillis }
        }
    }

    AppIcon {
        anchors.centerIn: parent
        visible: !root.paneGlyph
        name: root.icon
        size: 16
        color: root.ink
    }

    DesktopPanelGlyph {
        anchors.centerIn: parent
        visible: root.paneGlyph
        color: root.ink
        sideCollapsed: root.glyphSideCollapsed
        midCollapsed: root.glyphMidCollapsed
    }

    TapArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
        ToolTip.visible: root.tooltip.length > 0 && area.containsMouse
        ToolTip.text: root.tooltip
        ToolTip.delay: 500
    }
}
