import QtQuick
import Ledra

// A round icon button of the preview page's top bar, with its tooltip on hover.
Rectangle {
    id: root

    property string icon
    property string tip

    signal tapped()

    width: 36
    height: 36
    radius: 18
    color: hover.hovered ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(1, 1, 1, 0.1)

    AppIcon {
        anchors.centerIn: parent
        name: root.icon
        size: 19
        color: "white"
    }
    HoverHandler { id: hover }
    TapArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
    Rectangle {
        visible: hover.hovered
        anchors.top: parent.bottom
        anchors.topMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        width: tipText.implicitWidth + 14
        height: 24
        radius: 6
        color: Qt.rgba(0, 0, 0, 0.82)
        Text {
            id: tipText
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: root.tip
            color: "white"
            font: Theme.textFont(11, 600)
        }
    }
}
