import QtQuick
import Ledra

// The desktop shell's settings section under its header: the account card, then the settings
// hub without the sign-out pill and with the recycle-bin and backup-import rows, in one
// centred column at most 560 wide that scrolls as a whole.
Flickable {
    id: root
    objectName: "desktop-settings-body"

    contentHeight: column.height + 32
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        width: Math.min(root.width, 560)
        x: (root.width - width) / 2
        y: 4
        spacing: 14

        ProfileUserCard {
            objectName: "desktop-settings-user-card"
            width: parent.width
            height: 80
            showSettings: false
        }

        SettingsHub {
            objectName: "settings-hub"
            width: parent.width
            showLogout: false
            showRecycleBin: true
            showImport: true
        }
    }
}
