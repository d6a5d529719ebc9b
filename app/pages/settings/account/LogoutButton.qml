import QtQuick
import Ledra

// The full-width sign-out pill in the danger colour: asks first, then signs out and shows
// the sign-in page in place of every page.
Rectangle {
    id: root

    implicitWidth: 320
    implicitHeight: 40
    radius: 20
    color: Theme.withOpacity(Theme.palette.danger, area.pressed ? 0.18 : 0.1)
    border.width: 1
    border.color: Theme.withOpacity(Theme.palette.danger, 0.28)

    SettingsHubState { id: hub }

    Component { id: confirmation; LogoutConfirmDialog {} }

    Row {
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "logout"
            size: 17
            color: Theme.palette.danger
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "退出登录"
            color: Theme.palette.danger
            font: Theme.textFont(14, 700)
        }
    }

    TapArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const host = root.Window.window ? root.Window.window.contentItem : root;
            const dialog = confirmation.createObject(host) as LogoutConfirmDialog;
            dialog.answered.connect(yes => {
                dialog.destroy();
                if (yes)
                    hub.logoutConfirmed();
            });
            dialog.ask();
        }
    }
}
