import QtQuick
import Ledra

// The user's round avatar: the picture (Base64 text) when it decodes, else the first
// character of the name ("游" without one) on the blue gradient; a green dot when online.
Item {
    id: root

    property string name
    property string avatar
    property real size: 44
    property bool online: false

    width: size
    height: size

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: root.size / 2
        gradient: Gradient {
            GradientStop { position: 0; color: "#FF0A84FF" }
            GradientStop { position: 1; color: "#FF0A5BFF" }
        }

        // Drawn round by itself: clipping the disc would only cut a square.
        AvatarPicture {
            id: picture
            anchors.fill: parent
            visible: ready
            avatar: root.avatar
        }
        Text {
            objectName: "avatar-initial"
            anchors.centerIn: parent
            visible: !picture.ready
            text: root.name.length > 0 ? String.fromCodePoint(root.name.codePointAt(0)) : "游"
            color: "white"
            font: Theme.textFont(root.size * 0.39, 700)
        }
    }

    Rectangle {
        visible: root.online
        width: root.size * 0.29
        height: width
        radius: width / 2
        x: root.size + 1 - width
        y: root.size + 1 - height
        color: "#FF30D158"
        border.width: 2
        border.color: "white"
    }
}
