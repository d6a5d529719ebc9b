import QtQuick
import Ledra

// The top line of a document tool sheet: the title and a close icon (closeTapped()).
Item {
    id: root

    property string title
    property string closeKey

    signal closeTapped()

    width: parent ? parent.width : 0
    height: 30

    Text {
        anchors.left: parent.left
        anchors.right: closeIcon.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.title
        color: Theme.palette.ink
        font: Theme.textFont(16.5, 800)
        elide: Text.ElideRight
    }
    Rectangle {
        id: closeIcon
        objectName: root.closeKey
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 30; height: 30; radius: 15
        color: closeArea.pressed ? Theme.palette.faintFill : Theme.palette.controlFill
        AppIcon { anchors.centerIn: parent; name: "close"; size: 16; color: Theme.palette.inkSecondary }
        TapArea { id: closeArea; anchors.fill: parent; anchors.margins: -4; onClicked: root.closeTapped() }
    }
}
