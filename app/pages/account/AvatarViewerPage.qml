import QtQuick
import Ledra

// The avatar full screen over a near-black page: the picture in a 300 x 300 circle that can
// be zoomed (up to five times) and moved, or the letter avatar with a note when there is no
// picture. "更换头像" changes it; a tap on the body closes the page.
Rectangle {
    id: root
    objectName: "avatar-viewer-page"

    property Item from
    readonly property bool hasPicture: AccountScreens.avatarDecodes(Providers.auth.avatar)

    function close() { root.destroy(); }

    color: Qt.rgba(0.02, 0.02, 0.03, 0.96)

    TapHandler { onTapped: root.close() }

    Item {
        id: body
        anchors.fill: parent
        anchors.topMargin: 56

        Item {
            id: picture
            objectName: "avatar-viewer-image"
            visible: root.hasPicture
            width: 300
            height: 300
            x: (body.width - width) / 2
            y: (body.height - height) / 2
            AvatarPicture {
                anchors.fill: parent
                avatar: Providers.auth.avatar
            }
            PinchHandler { minimumScale: 1; maximumScale: 5 }
            DragHandler {}
            WheelHandler {
                onWheel: (event) => {
                    picture.scale = Math.max(1, Math.min(5, picture.scale * (event.angleDelta.y > 0 ? 1.1 : 1 / 1.1)));
                }
            }
        }

        Column {
            visible: !root.hasPicture
            anchors.centerIn: parent
            spacing: 14
            AvatarBubble {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 140
                name: Providers.auth.name
            }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "尚未设置头像"; color: "white"; font: Theme.textFont(16, 700) }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "点击右上「更换头像」拍照或从相册选择"; color: Theme.withOpacity("white", 0.6); font: Theme.textFont(12.5, 400) }
        }
    }

    Item {
        width: parent.width
        height: 56
        Text {
            anchors.centerIn: parent
            text: "头像"
            color: "white"
            font: Theme.textFont(16, 700)
        }
        Rectangle {
            objectName: "avatar-viewer-close"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 34; height: 34; radius: 17
            color: Theme.withOpacity("white", 0.12)
            AppIcon { anchors.centerIn: parent; name: "close"; size: 18; color: "white" }
            TapArea { anchors.fill: parent; onClicked: root.close() }
        }
        Rectangle {
            objectName: "avatar-viewer-change"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: changeRow.implicitWidth + 22
            height: 32
            radius: 16
            color: Theme.withOpacity("white", 0.14)
            Row {
                id: changeRow
                anchors.centerIn: parent
                spacing: 5
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "photo_camera"; size: 15; color: "white" }
                Text { anchors.verticalCenter: parent.verticalCenter; text: "更换头像"; color: "white"; font: Theme.textFont(12.5, 700) }
            }
            TapArea { anchors.fill: parent; onClicked: AccountScreens.changeAvatar(root) }
        }
    }
}
