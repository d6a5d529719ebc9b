import QtQuick
import Ledra

// The two round buttons that bring hidden columns back, shown at the detail pane's top right
// while the middle column is hidden; each says on hover what it does.
Row {
    id: root

    objectName: "pane-restore-toggles"
    spacing: 6

    DesktopShellState {
        id: shellState
    }

    DesktopRoundButton {
        objectName: "pane-restore-side"
        paneGlyph: true
        glyphSideCollapsed: shellState.sideCollapsed
        active: shellState.sideCollapsed
        tooltip: shellState.sideToggleTip
        onTapped: shellState.toggleSide()
    }
    DesktopRoundButton {
        objectName: "pane-restore-mid"
        paneGlyph: true
        glyphMidCollapsed: shellState.midCollapsed
        active: shellState.midCollapsed
        tooltip: shellState.midToggleTip
        onTapped: shellState.toggleMid()
    }
}
