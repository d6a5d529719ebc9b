import QtQuick
import Ledra

// A section caption of the task sheets, with an optional accent link at the right.
Item {
    id: root

    property string text
    property string link
    property string linkKey

    signal linkTapped()

    width: parent ? parent.width : 300
    height: 22

    Text {
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.text
        color: Theme.palette.inkSecondary
        font: Theme.textFont(12.5, 700)
    }
    Text {
        objectName: root.linkKey
        visible: root.link.length > 0
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: root.link
        color: Theme.palette.primary
        font: Theme.textFont(12.5, 600)
        TapArea { anchors.fill: parent; anchors.margins: -6; onClicked: root.linkTapped() }
    }
}
