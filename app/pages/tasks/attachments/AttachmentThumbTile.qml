import QtQuick
import Ledra

// One attachment as a small square: its picture when it is on this device, else an image or
// a file icon. tapped() and longPressed() report the taps.
Rectangle {
    id: root

    property string imageSource
    property bool image: false

    signal tapped()
    signal longPressed()

    radius: 9
    color: Theme.palette.controlFill
    border.width: 1
    border.color: Theme.withOpacity(Theme.palette.inkTertiary, 0.35)
    clip: true

    Image {
        id: picture
        anchors.fill: parent
        anchors.margins: 1
        visible: status === Image.Ready
        source: root.imageSource
        sourceSize.width: 160
        sourceSize.height: 160
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
    }
    AppIcon {
        anchors.centerIn: parent
        visible: !picture.visible
        name: root.image ? "image" : "insert_drive_file"
        size: 22
        color: Theme.palette.inkSecondary
    }
    MouseArea {
        anchors.fill: parent
        pressAndHoldInterval: 500
        onClicked: root.tapped()
        onPressAndHold: root.longPressed()
    }
}
