import QtQuick
import Ledra

// The user's round avatar: the picture (Base64 text) when it decodes, cut to the circle, else
// the first character of the name ("游" without one) on the blue gradient; a green dot when
// online. Its colours are fixed, the same in both themes.
Item {
    id: root

    property string name
    property string avatar
    property real size: 44
    property bool online: false

    width: size
    height: size

    SoftShadow {
        objectName: "avatarShadow"
        anchors.fill: parent
        shadow: Theme.boxShadow(Theme.withOpacity("#FF0A84FF", 0.32), 0, 0.09 * root.size, 0.27 * root.size)
        radius: root.size / 2
    }

    // Top left to bottom right.
    GradientDisc {
        anchors.fill: parent
        from: "#FF0A84FF"
        to: "#FF0A5BFF"
        begin: Qt.point(-1, -1)
        end: Qt.point(1, 1)
    }

    // Covers the circle and is drawn cut to it (an item's clip would only cut a square).
    AvatarPicture {
        id: picture
        objectName: "avatar-picture"
        anchors.fill: parent
        visible: ready
        avatar: root.avatar
    }
    Text {
        objectName: "avatar-initial"
        anchors.centerIn: parent
        visible: !picture.ready
        textFormat: Text.PlainText
        text: root.name.length > 0 ? Theme.firstCharacter(root.name) : "游"
        color: "white"
        font: Theme.textFont(root.size * 0.39, 700)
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
