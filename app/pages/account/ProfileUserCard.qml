import QtQuick
import Ledra

// The account card: the avatar with its camera badge (tap: the dossier; long press: change
// the avatar), the name with the guest badge, the subtitle, the "个人档案" chip and, when
// `showSettings` is set, the round gear button. It follows the sign-in state as it changes.
GlassContainer {
    id: root

    property bool showSettings: true

    signal settingsTapped()

    level: GlassLevel.G2
    radius: 20
    implicitHeight: 80
    implicitWidth: 360

    Item {
        id: avatarPlace
        objectName: "profile-avatar-entry"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 48

        AvatarBubble {
            objectName: "profile-card-avatar"
            size: 44
            name: Providers.auth.name
            avatar: Providers.auth.avatar
        }
        Rectangle {
            x: 30
            y: 30
            width: 18
            height: 18
            radius: 9
            color: Theme.palette.primary
            border.width: 2
            border.color: Theme.palette.isDark ? Theme.palette.glass2Fill : "white"
            AppIcon { anchors.centerIn: parent; name: "photo_camera"; size: 10; color: "white" }
        }
        TapArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: Providers.navigator.push("/profile-view")
            onPressAndHold: AccountScreens.changeAvatar(root)
        }
    }

    Column {
        anchors.left: avatarPlace.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Row {
            width: parent.width
            spacing: 6
            Text {
                objectName: "profile-card-name"
                width: Math.min(implicitWidth, parent.width - (guestBadge.visible ? guestBadge.width + 6 : 0))
                textFormat: Text.PlainText
                text: Providers.auth.name
                color: Theme.palette.ink
                font: Theme.textFont(17, 800)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Rectangle {
                id: guestBadge
                objectName: "profile-card-guest"
                visible: Providers.auth.guest
                anchors.verticalCenter: parent.verticalCenter
                width: guestText.implicitWidth + 10
                height: 18
                radius: 9
                color: Theme.palette.semWarning.bg
                Text {
                    id: guestText
                    anchors.centerIn: parent
                    text: "游客试用"
                    color: Theme.palette.semWarning.fg
                    font: Theme.textFont(10, 700)
                }
            }
        }
        Text {
            objectName: "profile-card-subtitle"
            width: parent.width
            textFormat: Text.PlainText
            text: Providers.auth.subtitle
            color: Theme.palette.inkSecondary
            font: Theme.textFont(12, 400)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Rectangle {
            objectName: "profile-archive-entry"
            anchors.verticalCenter: parent.verticalCenter
            width: chipText.implicitWidth + 22
            height: 28
            radius: 14
            color: Theme.withOpacity(Theme.palette.primary, 0.12)
            Text {
                id: chipText
                anchors.centerIn: parent
                text: "个人档案"
                color: Theme.palette.primary
                font: Theme.textFont(12, 700)
            }
            TapArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Providers.navigator.push("/profile-view")
            }
        }
        Rectangle {
            objectName: "profile-settings-button"
            visible: root.showSettings
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 18
            color: Theme.palette.primary
            AppIcon { anchors.centerIn: parent; name: "settings"; size: 19; color: "white" }
            TapArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.settingsTapped()
            }
        }
    }
}
