import QtQuick
import Ledra

// One attachment of a module record as a square tile: the picture, cropped to fill, when it
// is on this device; otherwise a lightly tinted tile with a file icon and the name on one line.
Rectangle {
    id: root

    property string fileName
    property bool image: false
    property string imageSource

    signal tapped()
    signal longPressed()

    radius: 9
    color: picture.visible ? Theme.palette.controlFill : Theme.withOpacity(Theme.palette.primary, 0.07)
    border.width: 1
    border.color: Theme.withOpacity(Theme.palette.inkTertiary, 0.3)
    clip: true

    Image {
        id: picture
        anchors.fill: parent
        anchors.margins: 1
        visible: status === Image.Ready
        source: root.imageSource
        sourceSize.width: 240
        sourceSize.height: 240
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
    }

    Column {
        visible: !picture.visible
        anchors.centerIn: parent
        width: parent.width - 12
        spacing: 4

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.image ? "image" : "insert_drive_file"
            size: 24
            color: Theme.palette.primary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.fileName
            color: Theme.palette.inkSecondary
            font: Theme.textFont(10.5, 600)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    TapArea {
        anchors.fill: parent
        pressAndHoldInterval: 500
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
        onPressAndHold: root.longPressed()
    }
}
