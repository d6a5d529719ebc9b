import QtQuick
import QtQuick.Controls
import Ledra

// One attachment as a small square: its picture when it is on this device, else an image or
// a file icon, with the file's name as its tooltip (a document and a recording draw the same
// icon). tapped() and longPressed() report the taps.
Rectangle {
    id: root

    property string imageSource
    property bool image: false
    // The file's name, shown while the pointer rests on the tile.
    property string tooltip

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
    Accessible.role: Accessible.Button
    Accessible.name: root.tooltip

    TapArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        pressAndHoldInterval: 500
        onClicked: root.tapped()
        onPressAndHold: root.longPressed()
        ToolTip.visible: root.tooltip.length > 0 && area.containsMouse
        ToolTip.text: root.tooltip
        ToolTip.delay: 500
    }
}
